// Linear addresses in the BIOS data area and the video segments, and direct
// access to the PC's memory for the services inside pc/.
#pragma once

#include <cstdint>

namespace pc::detail {

inline constexpr std::uint32_t bda_equipment = 0x410;
inline constexpr std::uint32_t bda_kbdflags = 0x417;
inline constexpr std::uint32_t bda_kbdhead = 0x41A;
inline constexpr std::uint32_t bda_kbdtail = 0x41C;
inline constexpr std::uint16_t kbd_first = 0x1E;  // ring offsets within segment 0040h
inline constexpr std::uint16_t kbd_end = 0x3E;
inline constexpr std::uint32_t bda_videomode = 0x449;
inline constexpr std::uint32_t bda_columns = 0x44A;
inline constexpr std::uint32_t bda_pagesize = 0x44C;
inline constexpr std::uint32_t bda_cursorpos = 0x450;  // 8 pages: column, row
inline constexpr std::uint32_t bda_cursorshape = 0x460;  // end line, start line
inline constexpr std::uint32_t bda_activepage = 0x462;
inline constexpr std::uint32_t bda_crtcport = 0x463;
inline constexpr std::uint32_t bda_ticks = 0x46C;
inline constexpr std::uint32_t bda_kbdstart = 0x480;
inline constexpr std::uint32_t bda_kbdstop = 0x482;
inline constexpr std::uint32_t bda_rows = 0x484;  // rows - 1
inline constexpr std::uint32_t bda_charheight = 0x485;

inline constexpr std::uint32_t video_colour = 0xB8000;
inline constexpr std::uint32_t video_mono = 0xB0000;
inline constexpr int video_rows = 50;
inline constexpr int video_cols = 80;
inline constexpr std::uint32_t video_bytes = video_rows * video_cols * 2;

// Raw memory access, without the tick-count refresh of peekb/peekw.
std::uint8_t* linear(std::uint32_t address);
std::uint8_t rdb(std::uint32_t address);
std::uint16_t rdw(std::uint32_t address);
void wrb(std::uint32_t address, std::uint8_t value);
void wrw(std::uint32_t address, std::uint16_t value);
// Every byte back to zero.
void memoryclear();

}  // namespace pc::detail
