/*
 * Hands the arguments, without the program name, to app::Main.
 */
#include <string>
#include <vector>

#include "app/Game.h"

int main(int argc, char** argv) {
    return app::Main(std::vector<std::string>(argv + 1, argv + argc));
}
