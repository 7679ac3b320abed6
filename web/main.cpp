// The collection's page: the menu and all seven programs in one executable, so that a
// chain is a call, not a page load.
#include "console/web/web_host.h"
#include "launcher/collection.h"
#include "launcher/menu.h"

int main(int argc, char** argv) {
  return console::web::run_collection(argc, argv, launcher::menu_program(), launcher::collection());
}
