#pragma once
// The character set of the process. File names, tags and the text of other
// libraries pass through the C library's locale, so the program runs under a
// UTF-8 one whatever its caller's locale variables say.

// Keeps the caller's locale when it is UTF-8; otherwise switches the process
// (and its child processes, through LC_ALL) to the caller's language in UTF-8,
// or to C.UTF-8, which every Debian has. Call first thing in main(), before
// the toolkit starts.
void UseUtf8Locale();
