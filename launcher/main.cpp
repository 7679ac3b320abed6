/*
 * Gives the console host the menu and the programs it can start.
 */
#include "console/host/host.h"
#include "launcher/collection.h"
#include "launcher/menu.h"

int main(int argc, char** argv) {
  return console::host::run_collection(argc, argv, launcher::menu_program(), launcher::collection());
}
