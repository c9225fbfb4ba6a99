// Returns at once: what its process costs is what loading and binding the
// libraries it is linked with costs. With --objects it says how many shared
// objects the loader mapped.

#include <QWebEngineView>
#include <cstdio>
#include <cstring>
#include <link.h>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--objects") == 0) {
        int objects = 0;
        dl_iterate_phdr(
            [](dl_phdr_info*, size_t, void* count) {
                ++*static_cast<int*>(count);
                return 0;
            },
            &objects);
        std::printf("%d\n", objects);
        return 0;
    }
    // Never taken: a use of the engine, so that no linker leaves it out.
    if (argc > 99) {
        QWebEngineView view;
        view.show();
    }
    return 0;
}
