/*
 * Reads four CSV tables from one folder into a single EnemyTables, checking every row on the way
 * in, and looks kinds and targets up by name afterwards. enemy_tables takes bullets first, because
 * each enemy row names a bullet that must already be known, then enemies, drones and dragon
 * targets. Bad cells are reported through the row's own fail, which is given the column at fault.
 * The two lookups throw csv::Error instead, naming the file and whoever needed the missing entry.
 */
#include "tools/gen_gameplay/enemy_kinds.hpp"

#include <set>

#include "tools/gen_gameplay/csv.hpp"

namespace gen {

namespace {

// A template name: it becomes a file name under content/.
void check_name(const csv::Row& r, const std::string& column, std::set<std::string>& seen) {
    // Letters and digits only, so a name can't bring a path separator, dot or space into the file
    // name. The set belongs to the caller, who thereby decides which tables must not share names.
    const std::string& n = r.text(column);
    for (char c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            r.fail(column, "expected a name of letters and digits, got \"" + n + "\"");
    if (!seen.insert(n).second) r.fail(column, "\"" + n + "\" appears twice");
}

}  // namespace

// A linear search that returns a reference into the kinds vector: it dangles once the tables are
// destroyed or the vector reallocates.
const Kind& EnemyTables::kind(const std::string& name, const std::string& wanted_by) const {
    for (const Kind& k : kinds)
        if (k.name == name) return k;
    throw csv::Error((data / "enemies.csv").string() + ": no kind \"" + name + "\", which " + wanted_by + " needs");
}

const DragonTarget& EnemyTables::target(const std::string& name, const std::string& wanted_by) const {
    for (const DragonTarget& t : targets)
        if (t.name == name) return t;
    throw csv::Error((data / "dragon_targets.csv").string() + ": no target \"" + name + "\", which " + wanted_by +
                     " needs");
}

EnemyTables enemy_tables(const std::filesystem::path& data) {
    EnemyTables out;
    // Kept for the lookups, whose error messages give the full path of the CSV.
    out.data = data;

    std::set<std::string> bullet_names;
    const csv::Table bullets = csv::Table::read(data / "bullets.csv", {"name", "damage", "size", "push", "color"});
    for (const csv::Row& r : bullets.rows()) {
        check_name(r, "name", bullet_names);
        out.bullets.push_back(BulletKind{r.text("name"), r.number("damage", 0, 1000), r.number("size", 0.01, 2),
                                         r.number("push", 0, 100000), r.color("color")});
    }

    // Drones are checked against this same set of names further down, so a drone can't reuse an
    // enemy's name. The ids are the enemies' alone.
    std::set<std::string> names, ids;
    const csv::Table kinds = csv::Table::read(
        data / "enemies.csv", {"name", "id", "points", "health", "build", "scale", "speed", "range", "leash", "gun",
                               "bullet", "sidestep", "horns", "bite", "main", "accent", "glow"});
    for (const csv::Row& r : kinds.rows()) {
        Kind k;
        check_name(r, "name", names);
        k.name = r.text("name");
        k.id = r.whole("id", 0, 99);
        if (!ids.insert(std::to_string(k.id)).second)
            r.fail("id", "kind number " + std::to_string(k.id) + " appears twice");
        k.points = r.whole("points", 0, 100000);
        k.health = r.number("health", 1, 100000);
        const std::string& build = r.choice("build", {"biped", "quadruped", "crocodile"});
        // The last branch takes whatever is left, so a build added to the choices above but not
        // here would turn into a Crocodile. The gun below works the same way.
        k.build = build == "biped" ? Build::Biped : build == "quadruped" ? Build::Quadruped : Build::Crocodile;
        k.scale = r.number("scale", 0.2, 5);
        k.speed = r.number("speed", 0.1, 50);
        k.range = r.number("range", 1, 500);
        // The range is the lower bound, so it has to be read first: with a range of 20, the leash
        // may run from 20 to 5000.
        k.leash = r.number("leash", k.range, 5000);
        const std::string& gun = r.choice("gun", {"hands", "twin_cannon", "single_cannon", "boss_twin"});
        k.gun = gun == "hands"           ? Gun::Hands
                : gun == "twin_cannon"   ? Gun::TwinCannon
                : gun == "single_cannon" ? Gun::SingleCannon
                                         : Gun::BossTwin;
        k.bullet = r.text("bullet");
        if (!bullet_names.count(k.bullet)) r.fail("bullet", "no bullet \"" + k.bullet + "\" in " + bullets.file());
        k.sidestep = r.flag("sidestep");
        k.horns = r.flag("horns");
        k.bite = r.flag("bite");
        k.main = r.color("main");
        k.accent = r.color("accent");
        k.glow = r.color("glow");
        out.kinds.push_back(std::move(k));
    }

    std::set<std::string> slots;
    const csv::Table drones =
        csv::Table::read(data / "drones.csv", {"name", "slot", "points", "health", "main", "glow"});
    for (const csv::Row& r : drones.rows()) {
        check_name(r, "name", names);
        // Filled by position, so the order must match Drone's fields; the slot column lands in id.
        Drone d{r.text("name"),  r.whole("slot", 0, 2), r.whole("points", 0, 100000), r.number("health", 1, 100000),
                r.color("main"), r.color("glow")};
        // With slots 0 to 2 and no repeats, three drones are the most a file can hold.
        if (!slots.insert(std::to_string(d.id)).second) r.fail("slot", "slot " + std::to_string(d.id) + " is taken");
        out.drones.push_back(std::move(d));
    }

    std::set<std::string> targets;
    const csv::Table dragon = csv::Table::read(
        data / "dragon_targets.csv", {"target", "health", "points", "collider_center", "collider_size", "beside_road"});
    for (const csv::Row& r : dragon.rows()) {
        check_name(r, "target", targets);
        // Four permitted names, none twice. An absent one goes unnoticed here and surfaces when
        // target() is asked for it.
        out.targets.push_back(DragonTarget{r.choice("target", {"Tank", "Tower", "Giant", "Rhino"}),
                                           r.number("health", 1, 100000), r.whole("points", 0, 100000),
                                           r.vec3("collider_center", -50, 50), r.vec3("collider_size", 0.1, 100),
                                           r.flag("beside_road")});
    }
    return out;
}

}  // namespace gen
