// Spawnable effects and projectiles: rockets, the robots' powers, bullets,
// explosions and particle bursts.
#include "tools/gen_gameplay/effects.hpp"

namespace gen {

namespace {

// Describes a one-shot puff: the steady rate is zero and the whole count is released at time 0.
// Lifetime and size vary from 60% to 100% of the given value, and speed from half to full. With
// life 1.2, speed 9 and size 2.5, particles live 0.72 to 1.2, fly at 4.5 to 9 and measure 1.5 to
// 2.5.
json burst(Assets& assets, const std::string& mat, const C4& color, const C4& end, double count, double size,
           double speed, double life) {
    // The particle limit equals the burst, so the whole burst fits. The limit is cut to an integer
    // but the burst entry is not, so count should be a whole number.
    return json{{"material", assets.material(mat, color, "particle")},
                {"duration", number(life)},
                {"looping", false},
                {"start_lifetime", number(life * 0.6)},
                {"start_lifetime_max", number(life)},
                {"start_speed", number(speed * 0.5)},
                {"start_speed_max", number(speed)},
                {"start_size", number(size * 0.6)},
                {"start_size_max", number(size)},
                {"start_color", col(color)},
                {"color_over_lifetime", true},
                {"end_color", col(end)},
                {"max_particles", static_cast<int>(count)},
                {"rate_over_time", 0},
                {"bursts", json::array({vec(V2{0, count})})},
                {"shape", "sphere"},
                {"shape_radius", number(size * 0.3)}};
}

// Describes a steady stream for something that moves. World space leaves the particles where they
// were born, which is what draws the tail, and they fade to the same colour at zero opacity. With
// a life of 0.5, a rate of 40 keeps about 20 alive; behind a rocket flying at 45 they lie roughly
// 1.1 apart.
json trail(Assets& assets, const std::string& mat, const C4& color, double rate, double size) {
    return json{{"material", assets.material(mat, color, "particle")},
                {"looping", true},
                {"start_lifetime", 0.5},
                {"start_speed", 0.5},
                {"start_size", number(size)},
                {"start_color", col(color)},
                {"color_over_lifetime", true},
                {"end_color", col({color[0], color[1], color[2], 0})},
                {"world_space", true},
                {"rate_over_time", number(rate)},
                {"shape", "point"}};
}

// Builds a flash of particles and light as a template and returns the string that projectiles
// store as their "explosion". A blast_radius above zero also adds a damaging child; the default of
// 0 gives the flash alone. The spark material takes its name from the effect, so "Explosion" uses
// "ExplosionSpark" and differently coloured effects have separate names.
std::string explosion(Assets& assets, const std::string& name, const C4& color, double count, double size,
                      double blast_radius = 0) {
    Node root(name);
    root.add("ParticleEffect", burst(assets, name + "Spark", color, {0.3, 0.3, 0.3, 0}, count, size, 9, 1.2));
    // The light grows with the particles: size 2.5 reaches 15 and size 3.5 reaches 21.
    root.add("Light", json{{"type", "point"}, {"color", col(color)}, {"intensity", 2}, {"range", number(size * 6)}});
    if (blast_radius > 0) {
        // The game's blast lives a tenth of a second and takes its object with it: a child, so the flash stays.
        Node& blast = root.child("Blast");
        // A trigger reports what overlaps it without pushing it, so the sphere marks the reach of
        // the blast and is no solid obstacle.
        blast.add("SphereCollider", json{{"is_trigger", true}, {"radius", number(blast_radius)}});
        blast.add("RocketDamage");
    }
    return assets.templ(name, root);
}

// A flying damage dealer: the launcher kit's rocket and its blast.
Node& projectile(Node& root, const json& rocket, double damage, double radius) {
    // Puts flight and damage on the same node. The damage and radius given here are separate from
    // the Blast child inside some explosions, so changing one leaves the other as it was. The
    // force is 25 for each projectile built this way.
    root.add("Rocket", rocket);
    root.add("LauncherRocketDamage", json{{"damage", number(damage)}, {"radius", number(radius)}, {"force", 25}});
    return root;
}

// The same two tags the dragon's launchers aim at. If the lists drift apart, a launcher could pick
// a target that its projectile does not seek.
json targets() { return strings({"Enemy", "Vehicle"}); }

// Gives a projectile its visible shape by one of two routes. With along_flight the mesh is turned
// 90 degrees about x, so a capsule sized {0.25, 1, 0.25} has its long side on z. Without it the
// mesh is used unturned, which suits the spheres and the flat ring.
void body(Node& n, Assets& assets, const std::string& mesh, V3 size, const std::string& mat, const C4& color,
          const std::string& shader = "lit", bool along_flight = false) {
    const std::string material = assets.material(mat, color, shader);
    if (along_flight) {  // capsules stand along y; projectiles fly along z
        MeshParts().add(mesh, {0, 0, 0}, size, 0, {90, 0, 0}).put_on(n, json::array({material}));
        return;
    }
    n.add("MeshFilter", json{{"mesh", mesh}, {"size", vec(size)}});
    n.add("MeshRenderer", json{{"material", material}});
}

}  // namespace

// Explosions come first because the projectiles embed the strings they return. Each block then
// builds a temporary root, turns it into a template and keeps just the resulting string, so no
// node outlives its block.
Effects build_effects(Assets& assets) {
    Effects e;
    e.explosion = explosion(assets, "Explosion", {1, 0.6, 0.2, 1}, 40, 2.5);
    e.fire_burst = explosion(assets, "FireBurst", {1, 0.35, 0.05, 1}, 60, 3.5);
    e.shock_burst = explosion(assets, "ShockBurst", {0.45, 0.8, 1, 1}, 50, 3);
    // Where a rocket lands: the flash, and a blast that breaks the cars in reach.
    const std::string rocket_blast = explosion(assets, "RocketBlast", {1, 0.6, 0.2, 1}, 40, 2.5, 3);
    // Looks like FireBurst, with the same colour, count and size, but adds a blast of radius 5.
    // The fireball uses this one; the meteor uses the plain FireBurst.
    const std::string fire_blast = explosion(assets, "FireBlast", {1, 0.35, 0.05, 1}, 60, 3.5, 5);

    {
        Node root("Rocket");
        // At speed 45 for 5 seconds the rocket covers at most 225. Turning 240 degrees a second at
        // that speed, its tightest circle has a radius of about 10.7, so a target closer than that
        // to its side can be circled and missed.
        projectile(root,
                   json{{"speed", 45},
                        {"turn_rate", 240},
                        {"lifetime", 5},
                        {"target_tags", targets()},
                        {"range", 250},
                        {"explosion", rocket_blast},
                        {"explosion_time", 2}},
                   120, 5);
        // The shader is spelled out although "lit" is the default, because along_flight comes
        // after it in the argument list.
        body(root, assets, "capsule", {0.25, 1, 0.25}, "RocketBody", {0.8, 0.8, 0.82, 1}, "lit", true);
        // The body is 1 long and so ends at -0.5; the smoke starts just behind it. The car's
        // shorter rocket, 0.8 long, moves its trail to -0.5 to keep the same gap of 0.1.
        root.child("Trail")
            .at({0, 0, -0.6})
            .add("ParticleEffect", trail(assets, "Smoke", {0.85, 0.85, 0.85, 0.8}, 40, 0.5));
        e.rocket = assets.templ("Rocket", root);
    }
    {
        Node root("MiniRocket");
        // Shares the big rocket's explosion, so its Blast child still has radius 3 even though
        // this rocket's own damage radius is 2.5.
        projectile(root,
                   json{{"speed", 60},
                        {"turn_rate", 300},
                        {"lifetime", 2.5},
                        {"target_tags", targets()},
                        {"range", 120},
                        {"explosion", rocket_blast},
                        {"explosion_time", 1.5}},
                   45, 2.5);
        body(root, assets, "capsule", {0.15, 0.6, 0.15}, "MiniRocketBody", {0.3, 0.7, 1, 1}, "lit", true);
        e.mini_rocket = assets.templ("MiniRocket", root);
    }
    {
        Node root("CarRocket");
        projectile(root,
                   json{{"speed", 55},
                        {"turn_rate", 200},
                        {"lifetime", 4},
                        {"target_tags", targets()},
                        {"range", 200},
                        {"explosion", rocket_blast},
                        {"explosion_time", 2}},
                   90, 4);
        body(root, assets, "capsule", {0.2, 0.8, 0.2}, "CarRocketBody", {0.95, 0.3, 0.2, 1}, "lit", true);
        root.child("Trail")
            .at({0, 0, -0.5})
            .add("ParticleEffect", trail(assets, "Smoke", {0.85, 0.85, 0.85, 0.8}, 40, 0.4));
        e.car_rocket = assets.templ("CarRocket", root);
    }
    {
        // The game's shot: it strikes what the gun aimed at, enemies and the city's props alike.
        Node root("Bullet");
        // Uses Projectile instead of the Rocket and LauncherRocketDamage pair, so no target tags,
        // turn rate or explosion are set here. The key is "Speed" with a capital, unlike the
        // rockets' "speed".
        root.add("Projectile", json{{"Speed", 80}});
        body(root, assets, "sphere", {0.18, 0.18, 0.18}, "Tracer", {1, 0.9, 0.4, 1}, "unlit");
        e.bullet = assets.templ("Bullet", root);
    }
    {
        Node root("MuzzleFlash");
        // Eight small particles that live 0.09 to 0.15 seconds, short enough to read as a flash.
        root.add("ParticleEffect", burst(assets, "Flash", {1, 0.85, 0.4, 1}, {1, 0.4, 0.1, 0}, 8, 0.4, 3, 0.15));
        e.muzzle_flash = assets.templ("MuzzleFlash", root);
    }
    {
        // The fireball homes in slowly and bursts into flames.
        Node root("FireBall");
        // Covers at most 112 in its 4 seconds. The dragon's mouth launcher has a range of 80,
        // which takes about 2.9 seconds to fly, so the fireball lives long enough to get there.
        projectile(root,
                   json{{"speed", 28},
                        {"turn_rate", 120},
                        {"lifetime", 4},
                        {"target_tags", targets()},
                        {"range", 120},
                        {"explosion", fire_blast},
                        {"explosion_time", 2}},
                   250, 6);
        // Unlit keeps the ball at full brightness in shadow; the point light added below is what
        // brightens the surroundings.
        body(root, assets, "sphere", {1.2, 1.2, 1.2}, "FireBall", {1, 0.45, 0.05, 1}, "unlit");
        root.add("ParticleEffect", trail(assets, "Flame", {1, 0.55, 0.1, 0.9}, 60, 1));
        root.add("Light", json{{"type", "point"}, {"color", col({1, 0.5, 0.1, 1})}, {"intensity", 1.5}, {"range", 8}});
        e.fire_ball = assets.templ("FireBall", root);
    }
    {
        // The first shocker: a low wave rolling forward along the ground.
        Node root("Shocker");
        // A turn rate of 0 keeps the wave on its starting heading even though target tags are set.
        // At speed 20 for 0.9 seconds it rolls about 18 before its lifetime ends.
        projectile(root,
                   json{{"speed", 20},
                        {"turn_rate", 0},
                        {"lifetime", 0.9},
                        {"target_tags", targets()},
                        {"range", 30},
                        {"explosion", e.shock_burst},
                        {"explosion_time", 1.5}},
                   150, 7);
        // A sphere flattened to 0.6 high. The colour's opacity of 0.6 needs the "transparent"
        // shader to show.
        body(root, assets, "sphere", {3, 0.6, 3}, "ShockWave", {0.45, 0.8, 1, 0.6}, "transparent");
        root.add("ParticleEffect", trail(assets, "Spark", {0.6, 0.9, 1, 1}, 80, 0.5));
        e.shocker = assets.templ("Shocker", root);
    }
    {
        // Second: a wider ring that pushes everything round the robot away.
        Node root("ShockRing");
        // Also flies straight, about 22 in 1.6 seconds. The damage radius of 12 is much wider than
        // the visible ring, which is 8 across.
        projectile(root,
                   json{{"speed", 14},
                        {"turn_rate", 0},
                        {"lifetime", 1.6},
                        {"target_tags", targets()},
                        {"range", 40},
                        {"explosion", e.shock_burst},
                        {"explosion_time", 1.5}},
                   200, 12);
        body(root, assets, "cylinder", {8, 0.3, 8}, "ShockRing", {0.55, 0.85, 1, 0.45}, "transparent");
        e.shock_ring = assets.templ("ShockRing", root);
    }
    {
        // Third: a fast homing bolt.
        Node root("Lightning");
        // Two full turns a second at speed 60 give a turning circle of radius about 4.8, less than
        // half the rocket's, so the bolt can follow sharp changes of direction.
        projectile(root,
                   json{{"speed", 60},
                        {"turn_rate", 720},
                        {"lifetime", 3},
                        {"target_tags", targets()},
                        {"range", 150},
                        {"explosion", e.shock_burst},
                        {"explosion_time", 1.5}},
                   300, 5);
        body(root, assets, "capsule", {0.4, 2.4, 0.4}, "Bolt", {0.85, 0.95, 1, 1}, "unlit", true);
        root.add("ParticleEffect", trail(assets, "BoltSpark", {0.7, 0.85, 1, 1}, 90, 0.35));
        e.lightning = assets.templ("Lightning", root);
    }
    {
        // Fourth: a meteor dropped from above the robot onto the nearest enemy.
        Node root("Meteor");
        // The explosion is the flash alone, with no Blast child, so the meteor's harm comes from
        // the 400 damage and radius 10 passed here.
        projectile(root,
                   json{{"speed", 35},
                        {"turn_rate", 180},
                        {"lifetime", 5},
                        {"target_tags", targets()},
                        {"range", 160},
                        {"explosion", e.fire_burst},
                        {"explosion_time", 2.5}},
                   400, 10);
        // Needs no along_flight, since a sphere looks the same from each side, and takes the
        // default lit shader.
        body(root, assets, "sphere", {2.4, 2.4, 2.4}, "Meteor", {0.5, 0.22, 0.1, 1});
        root.add("ParticleEffect", trail(assets, "Flame", {1, 0.55, 0.1, 0.9}, 80, 1.6));
        e.meteor = assets.templ("Meteor", root);
    }
    return e;
}

}  // namespace gen
