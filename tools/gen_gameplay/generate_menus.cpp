// Puts the menu scenes together, each with the assets it uses.
#include "tools/gen_gameplay/menus.hpp"

namespace gen {

void generate_menus(Output& out, const std::filesystem::path& data) {
    const Texts texts = Texts::read(data / "menu.json");
    Assets assets(out);
    build_consent(out, assets, texts);
    build_main_page(out, assets, texts, data);
    texts.expect_all_used();
}

}  // namespace gen
