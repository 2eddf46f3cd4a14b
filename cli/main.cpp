#include <iostream>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::cerr << "usage: morvane-cli [--folder DIR] COMMAND ...\n";
    return 2;
}
