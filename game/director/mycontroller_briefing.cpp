// The rhino-attack briefing cards: which enemies a level presents, with
// their pictures, names and descriptions. The texts are the game's own and
// are kept exactly as players know them (stray full stops included).
#include <initializer_list>

#include "engine/ui/text.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

namespace {

const char* const kR1 = "This enemy rhino is extremely aggressive with it\u2019s horns & guns.";
const char* const kH1 = "This rhino face mascular enemy is a sharp shooter of the city.";
// Differs from kH1 by its second full stop alone. Merging the two would change what a player sees
// on some levels.
const char* const kH2 = "This rhino face mascular enemy is a sharp shooter of the city..";
const char* const kS1 = "This enemy robot is a dangerous killing machine.";
const char* const kS2 = "This enemy robot is a dangerous killing machine..";
const char* const kW = "This enemy robot is fully equipped with modernise weapons.";
const char* const kD = "This enemy DOG robot is famous for horrific ground clashes.";
const char* const kC1 = "This enemy crocodile is famous for amazing shooting & powerful jaw attacks.";
const char* const kC2 = "This enemy crocodile is famous for amazing shooting & powerful jaw attacks..";

// One enemy as shown on a panel. The strings are literals, so the pointers stay valid for the
// whole run.
struct Card {
    // A slot number in the scene's picture list for this card's position. The same number can
    // stand for different images in different lists, so it is not tied to the name.
    int picture;
    const char* name;
    const char* text;
};

// Levels that share one card. An initializer_list does not own its numbers; they last here because
// the rows are brace-initialised in place in tables that live for the whole run. Assigning a new
// list to a row later would leave it dangling.
struct OneRow {
    std::initializer_list<int> levels;
    Card card;
};
// Levels 0 and 15 share a row, as do 1 and 16: a level and the one fifteen later show the same
// card here. Level 2 has no row, so asking for it on this panel finds nothing.
const OneRow kOne[] = {
    {{0, 15}, {0, "RHIN - O - HUNTER", "This rhino face mascular enemy is a sharp shooter of the city."}},
    {{1, 16}, {1, "SUPER HORNED RHINO", "This enemy rhino is extremely aggressive with it\u2019s horns & guns.."}},
    {{3, 18}, {2, "SILVER RAGE ROBOT", "This enemy robot is a dangerous killing machine."}},
    {{5, 20}, {3, "WALLTROM ROBOT", "This enemy robot is fully equipped with modernise weapons."}},
    {{8, 23}, {4, "SAVAGE CROCODILE BOT", "This enemy crocodile is famous for amazing shooting & powerful jaw attacks."}},
};

// The order of the cards matters: the first goes to the first picture list and text entry, the
// second to the next.
struct TwoRow {
    std::initializer_list<int> levels;
    Card cards[2];
};
// A level number occurs once within a table, so the order of the rows has no effect. It may occur
// again in another table, since the panel number chooses which table is searched.
const TwoRow kTwo[] = {
    {{2}, {{0, "RHIN-O-HUNTER", kH1}, {1, "SUPER HORNED RHINO", kR1}}},
    {{4}, {{2, "SILVER RAGE ROBOT", kS1}, {0, "SUPER HORNED RHINO", kR1}}},
    {{6, 21}, {{3, "WALLTROM ROBOT", kW}, {0, "RHIN-O-HUNTER", kH1}}},
    {{7}, {{5, "WILD-O-DOG BOT", kD}, {2, "SILVER RAGE ROBOT", kS1}}},
    {{9}, {{5, "WILD-O-DOG BOT", kD}, {4, "SAVAGE CROCODILE BOT", kC2}}},
    {{10}, {{3, "WALLTROM ROBOT", kW}, {1, "SUPER HORNED RHINO", kR1}}},
    {{17}, {{0, "SUPER HORNED RHINO", kR1}, {1, "RHIN-O-HUNTER", kH2}}},
    {{19}, {{2, "SILVER RAGE ROBOT", kS1}, {1, "SUPER HORNED RHINO", kR1}}},
    {{22}, {{5, "WILD-O-DOG BOT", kD}, {2, "SILVER RAGE ROBOT", kS2}}},
    {{25}, {{4, "WILD-O-DOG BOT", kD}, {5, "SAVAGE CROCODILE BOT", kC1}}},
};

struct ThreeRow {
    std::initializer_list<int> levels;
    Card cards[3];
};
// As an example, level 27 matches the second row and shows pictures 3, 2 and 1 in the first,
// second and third position.
const ThreeRow kThree[] = {
    {{11}, {{4, "SAVAGE CROCODILE BOT", kC1}, {1, "SUPER HORNED RHINO", kR1}, {0, "RHIN-O-HUNTER", kR1}}},
    {{12, 27}, {{3, "WALLTROM ROBOT", kW}, {2, "SILVER RAGE ROBOT", kS1}, {1, "SUPER HORNED RHINO", kR1}}},
    {{13, 28}, {{5, "WILD-O-DOG BOT", kD}, {0, "RHIN-O-HUNTER", kH1}, {4, "SAVAGE CROCODILE BOT", kC1}}},
    {{14}, {{1, "SUPER HORNED RHINO", kR1}, {2, "SILVER RAGE ROBOT", kS1}, {4, "WILD-O-DOG BOT", kD}}},
    {{25}, {{1, "SUPER HORNED RHINO", kR1}, {5, "WILD-O-DOG BOT", kD}, {2, "WALLTROM ROBOT", kW}}},
    {{26}, {{4, "SAVAGE CROCODILE BOT", kC1}, {1, "SUPER HORNED RHINO", kR1}, {0, "Man rhino", kH1}}},
    {{29}, {{1, "SUPER HORNED RHINO", kR1}, {2, "SILVER RAGE ROBOT", kS1}, {5, "WILD-O-DOG BOT", kD}}},
};

// A linear search is enough, as a row names two levels at most.
bool lists(std::initializer_list<int> levels, int k) {
    for (int l : levels)
        if (l == k) return true;
    return false;
}

// One search for the three row types, which need only a `levels` member. The first match wins, and
// null means that the panel has no cards for this level.
template <class Row>
const Row* row_for(const Row* begin, const Row* end, int k) {
    for (const Row* r = begin; r != end; ++r)
        if (lists(r->levels, k)) return r;
    return nullptr;
}

}  // namespace

// Fills one panel for level `k`, which is compared with the tables exactly as given. It turns
// pictures on and never off, so filling the same panel for a second level would leave the first
// level's pictures showing as well.
void mycontroller::fill_rhino_cards(int panel, int k) {
    // A picture slot the scene does not have is skipped like any missing reference.
    auto show_slot = [this](const GOs& slots, int picture, const char* table) {
        if (const GO* slot = entry(slots, picture, table)) set_active(*slot, true);
    };
    // A text slot missing from the scene is logged and skipped, and the remaining texts are still
    // written.
    auto write = [this](const std::vector<TextRef>& texts, int i, const char* s, const char* table) {
        if (const TextRef* t = entry(texts, i, table)) set_text(*t, s);
    };
    switch (panel) {
        case 0:
            // Without a matching row the panel keeps whatever texts and pictures the scene gave
            // it.
            if (const OneRow* r = row_for(std::begin(kOne), std::end(kOne), k)) {
                // For level 16 the row holds picture 1, so the second slot of rhinoOneImgs is
                // shown.
                show_slot(rhinoOneImgs, r->card.picture, "rhinoOneImgs");
                set_text(rhinoText, r->card.text);
                set_text(enemyName, r->card.name);
            }
            break;
        case 1:
            if (const TwoRow* r = row_for(std::begin(kTwo), std::end(kTwo), k)) {
                // Each position has its own picture list, so two cards can show the same picture
                // number without sharing an object.
                show_slot(rhinoTwoImgs, r->cards[0].picture, "rhinoTwoImgs");
                show_slot(rhinoTwo2Img, r->cards[1].picture, "rhinoTwo2Img");
                // Names and texts go by position: on level 6, entry 0 gets the WALLTROM ROBOT and
                // entry 1 the RHIN-O-HUNTER, whatever their picture numbers.
                for (int i = 0; i < 2; ++i) {
                    write(enemyName2, i, r->cards[i].name, "enemyName2");
                    write(rhinoText2, i, r->cards[i].text, "rhinoText2");
                }
            }
            break;
        case 2:
            if (const ThreeRow* r = row_for(std::begin(kThree), std::end(kThree), k)) {
                show_slot(rhinoThree1, r->cards[0].picture, "rhinoThree1");
                show_slot(rhinoThree2, r->cards[1].picture, "rhinoThree2");
                show_slot(rhinoThree3, r->cards[2].picture, "rhinoThree3");
                // The bound equals the number of cards in a ThreeRow; a larger one would read past
                // the array.
                for (int i = 0; i < 3; ++i) {
                    write(enemyName3, i, r->cards[i].name, "enemyName3");
                    write(rhinoText3, i, r->cards[i].text, "rhinoText3");
                }
            }
            break;
        default: break;
    }
}

}  // namespace game
