#pragma once

// Hands the heap's free pages back to the system. glibc's allocator keeps
// the pages of freed small blocks for later use, so the memory of a closed
// large document would stay with the process; this gives it back.
void ReturnFreedMemory();
