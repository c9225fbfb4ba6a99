#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host::files {

// A quick hash of a run of UTF-16 units (a path, a name) for these tables:
// eight bytes a step, seeded afresh in each process as Qt's own hash is, so
// that which keys share a hash is not known before the program runs.
std::uint32_t hashOfUnits(const char16_t* units, std::size_t count);

// Values kept by a 32-bit hash of their key in one open-addressed array of
// 8 bytes a slot, for indexes over hundreds of thousands of names: no
// allocation per key, one cache line per look-up, and the memory known
// (memoryBytes). The table never sees the keys themselves: a look-up visits
// every value stored under the hash, and the caller tells which is the one
// it wants, so values of several equal keys can be kept side by side.
// Values are any 32-bit number but 0.
class HashSlots {
public:
    void clear();
    // Room for this many values without laying the table out again.
    void reserve(std::size_t count);
    void insert(std::uint32_t hash, std::uint32_t value);
    // Calls visit(value) for the values stored under the hash, until it
    // returns true; that value, or 0 when none was taken.
    template <typename Visit> std::uint32_t find(std::uint32_t hash, Visit visit) const;
    // Asks for the memory a look-up of the hash starts at, ahead of the
    // look-up: for a run of look-ups whose hashes are known beforehand.
    void prefetch(std::uint32_t hash) const {
        if (!slots_.empty())
            __builtin_prefetch(&slots_[home(hash)]);
    }
    // Takes the value away from under the hash; false when it was not there.
    bool erase(std::uint32_t hash, std::uint32_t value);
    // Puts `replacement` in the place of `value` under the hash.
    bool replace(std::uint32_t hash, std::uint32_t value, std::uint32_t replacement);
    // Calls visit(hash, value) for every value, in no particular order.
    template <typename Visit> void forEach(Visit visit) const {
        for (const Slot& slot : slots_) {
            if (slot.value != 0)
                visit(slot.hash, slot.value);
        }
    }

    std::size_t size() const { return count_; }
    std::size_t memoryBytes() const { return slots_.capacity() * sizeof(Slot); }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t value = 0; // 0: free
    };
    std::size_t home(std::uint32_t hash) const;
    std::size_t slotOf(std::uint32_t hash, std::uint32_t value) const;
    void layOut(std::size_t capacity);

    std::vector<Slot> slots_; // a power of two long, at most three quarters used
    std::size_t count_ = 0;
};

inline std::size_t HashSlots::home(std::uint32_t hash) const {
    // Fibonacci hashing: the high bits of the product spread hashes that
    // differ only in their high bits as well as those that differ low.
    return std::size_t((std::uint64_t(hash) * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

template <typename Visit> std::uint32_t HashSlots::find(std::uint32_t hash, Visit visit) const {
    if (slots_.empty())
        return 0;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = home(hash);; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.value == 0)
            return 0;
        if (slot.hash == hash && visit(slot.value))
            return slot.value;
    }
}

} // namespace host::files
