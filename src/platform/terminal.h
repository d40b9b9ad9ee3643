#pragma once

#include <cstddef>
#include <string_view>

// The program's standard streams, for what is drawn on a terminal only. On Windows a
// console is what GetConsoleMode accepts, its width comes from
// GetConsoleScreenBufferInfo, and text goes to it by WriteConsoleW.
enum class StandardStream { kOutput, kError };

// Whether the stream is a terminal (not a file or a pipe).
bool IsTerminal(StandardStream stream);

// The width of the terminal in columns; 0 when the stream is no terminal or does not say.
std::size_t TerminalColumns(StandardStream stream);

// Writes the whole text at once, unbuffered, going on after a signal breaks a write. False
// when the stream took less (a terminal gone away).
bool WriteWhole(StandardStream stream, std::string_view text);
