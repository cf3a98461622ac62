#pragma once
// Quitting the application. The game asks; the program that runs the frame
// loop ends it after the current frame (the window closes, the console's run
// reports it).
namespace engine {

class AppQuit {
public:
    void request() { requested_ = true; }
    [[nodiscard]] bool requested() const { return requested_; }

private:
    bool requested_ = false;
};

}  // namespace engine
