// The keyboard BIOS's ring of 16 words at 0040:001E..003D (head 001Ah,
// tail 001Ch), filled by the host as keys arrive.
#pragma once

#include <cstdint>

namespace pc::detail {

// Puts a key word at the tail. As in the BIOS, a full ring (the tail just
// behind the head: 15 words waiting) drops the word: false then.
bool kbdpush(std::uint16_t word);
bool kbdempty();
// Empty ring, no flags, no record of earlier polls.
void kbdreset();
// Something other than keyboard polling happened (output to a printer or a
// file): the next status call does not wait.
void kbdactivity();

}  // namespace pc::detail
