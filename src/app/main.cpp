/*
 * Builds the application object, then returns InitInstance()'s result as exit code.
 */
#include "skylarkapp.h"

int main(int argc, char* argv[]) {
    CSkylarkApp app(argc, argv);
    return app.InitInstance();
}
