#pragma once
// The desktop program: a window with an OpenGL context, the frame loop
// (events -> input -> world.step -> drawing), sound, the inspector and
// screenshots. The program registers the behaviour types its content uses
// before calling run().
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace frontend {

struct Selection;

// Runs the program on argv[1..]; returns the process exit status (see cli.hpp).
// `check_selection`, when given, refuses a --mode/--level/--robot that the
// first scene cannot play (its error text is printed, exit status 2).
int run(const std::vector<std::string>& args, const std::filesystem::path& default_content,
        std::function<std::string(const Selection&)> check_selection = {});

}  // namespace frontend
