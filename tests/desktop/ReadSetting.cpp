// Prints a string setting of the application folder's store.
// Usage: read-setting FOLDER NAME; exits 1 when there is no such setting.
#include "platform/store/RegistryStore.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: read-setting FOLDER NAME\n");
        return 2;
    }
    auto store = plat::RegistryStore::create(argv[1]);
    plat::RegKey key;
    if (store->openKey(plat::RegRoot::LocalMachine, "Software\\DravikTV", key) != plat::RegStatus::Ok)
        return 1;
    const auto value = key.getString(argv[2]);
    if (!value)
        return 1;
    std::printf("%s\n", value->c_str());
    return 0;
}
