/*
 * Hands out one burner, built on the first call, unless a living ScopedBurner points elsewhere;
 * nested scopes restore the earlier pointer in turn.
 */
#include "Burner.h"

#include "LibburnBurner.h"

namespace host::burn {

namespace {

Burner*& replacement() {
    static Burner* burner = nullptr;
    return burner;
}

} // namespace

Burner& burner() {
    static LibburnBurner program;
    return replacement() ? *replacement() : program;
}

ScopedBurner::ScopedBurner(Burner& replacing) : previous_(replacement()) {
    replacement() = &replacing;
}

ScopedBurner::~ScopedBurner() {
    replacement() = previous_;
}

} // namespace host::burn
