// The printer on the BIOS port prnportno: characters through the BIOS print
// service, status watching, and the fault box that lets the operator retry
// or stop.
#pragma once

#include <cstdint>

// Status bits of the BIOS printer service that are looked at.
inline constexpr std::uint8_t prnst_timeout = 0x01;
inline constexpr std::uint8_t prnst_ioerror = 0x08;
inline constexpr std::uint8_t prnst_paperout = 0x20;

// Whether prnportno names LPT1..LPT3.
bool prnportvalid();
// Sends text a character at a time, retrying a character while the
// operator asks; 1 when sent, 0 when the operator stopped (escape flag).
std::int16_t prnsend(const char* text);
// 0 for no fault (only the time-out bit unless checkall); else the fault
// box: 1 retry (any key), 0 stop (ESC: error number -1, channel disabled).
std::int16_t prnfault(std::uint8_t status, int checkall);
// Waits until the printer reports ready or the operator stops: 1 ready.
std::int16_t prnwaitready();
// A control string (set-up or reset) sent whole, even after an ESC stop:
// 1 sent, 0 the operator stopped at a printer fault.
std::int16_t prncontrol(const char* text);
