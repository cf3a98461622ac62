#pragma once
// Copies an object subtree with its components and registered field values;
// references that point inside the subtree are redirected to the copy.
namespace engine {
class World;
class GameObject;
class Transform;
// Builds the copy (call inside a World build scope; activate it afterwards).
GameObject* clone_object(World& world, const GameObject& original, Transform* parent);
}  // namespace engine
