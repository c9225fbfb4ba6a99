#include "HashSlots.h"

#include <cstring>
#include <random>
#include <utility>

namespace host::files {

namespace {

// Each step folds the high half of a product back into its low half, so
// that every bit of a word reaches every bit of the state.
std::uint64_t mixed(std::uint64_t state) {
    state *= 0xFF51AFD7ED558CCDull;
    return state ^ (state >> 32);
}

std::uint64_t processSeed() {
    static const std::uint64_t seed = [] {
        std::random_device device;
        return (std::uint64_t(device()) << 32) ^ device();
    }();
    return seed;
}

} // namespace

std::uint32_t hashOfUnits(const char16_t* units, std::size_t count) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(units);
    const std::size_t size = count * sizeof(char16_t);
    std::uint64_t state = processSeed() ^ size;
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, 8);
        state = mixed(state ^ word);
    }
    std::uint64_t rest = 0;
    std::memcpy(&rest, bytes + at, size - at);
    state = mixed(mixed(state ^ rest));
    return std::uint32_t(state ^ (state >> 29));
}

void HashSlots::clear() {
    slots_ = std::vector<Slot>();
    count_ = 0;
}

void HashSlots::reserve(std::size_t count) {
    std::size_t capacity = 16;
    while (3 * capacity < 4 * count)
        capacity *= 2;
    if (capacity > slots_.size())
        layOut(capacity);
}

void HashSlots::layOut(std::size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    const std::size_t mask = capacity - 1;
    for (const Slot& slot : old) {
        if (slot.value == 0)
            continue;
        std::size_t at = home(slot.hash);
        while (slots_[at].value != 0)
            at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

void HashSlots::insert(std::uint32_t hash, std::uint32_t value) {
    if (4 * (count_ + 1) > 3 * slots_.size())
        layOut(slots_.empty() ? 16 : 2 * slots_.size());
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = home(hash);
    while (slots_[at].value != 0)
        at = (at + 1) & mask;
    slots_[at] = {hash, value};
    ++count_;
}

std::size_t HashSlots::slotOf(std::uint32_t hash, std::uint32_t value) const {
    if (slots_.empty() || value == 0)
        return slots_.size();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = home(hash);; at = (at + 1) & mask) {
        if (slots_[at].value == 0)
            return slots_.size();
        if (slots_[at].value == value && slots_[at].hash == hash)
            return at;
    }
}

bool HashSlots::erase(std::uint32_t hash, std::uint32_t value) {
    std::size_t gap = slotOf(hash, value);
    if (gap == slots_.size())
        return false;
    // Each later slot of the run moves into the gap when its home does not
    // lie between the gap and itself, so that no look-up meets a free slot
    // before the value it seeks; no markers of removed values are left.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = (gap + 1) & mask; slots_[at].value != 0; at = (at + 1) & mask) {
        const std::size_t wanted = home(slots_[at].hash);
        const bool stays =
            gap <= at ? (gap < wanted && wanted <= at) : (gap < wanted || wanted <= at);
        if (!stays) {
            slots_[gap] = slots_[at];
            gap = at;
        }
    }
    slots_[gap] = Slot();
    --count_;
    return true;
}

bool HashSlots::replace(std::uint32_t hash, std::uint32_t value, std::uint32_t replacement) {
    const std::size_t at = slotOf(hash, value);
    if (at == slots_.size() || replacement == 0)
        return false;
    slots_[at].value = replacement;
    return true;
}

} // namespace host::files
