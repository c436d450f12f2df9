/*
 * Hands the command line to the engine and returns its exit code.
 */
#include "engine/app/application.hpp"

int main(int argc, char** argv) { return eng::runApplication(argc, argv); }
