#pragma once
// The desktop program: a window with an OpenGL context, the frame loop
// (events -> input -> world.step -> drawing), sound, the inspector and
// screenshots. The program registers the behaviour types its content uses
// before calling run().
#include <filesystem>
#include <string>
#include <vector>

namespace frontend {

// Runs the program on argv[1..]; returns the process exit status (see cli.hpp).
int run(const std::vector<std::string>& args, const std::filesystem::path& default_content);

}  // namespace frontend
