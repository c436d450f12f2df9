#pragma once
// The application: command line, engine set-up, the main loop.
namespace eng {

/// Parses the command line, runs the game and returns the process exit code.
int runApplication(int argc, char** argv);

} // namespace eng
