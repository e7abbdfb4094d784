// Entry point of the game.
#include "app/App.h"

int main(int argc, char** argv) {
    return suds::app::Main(argc, argv);
}
