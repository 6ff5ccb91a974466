// What the C++ model needs from a C++ runtime, inside a kernel driver: memory from the kernel's
// pool, and an end to the driver's host where the library would throw (it never should here).
#include <cstddef>
#include <new>

extern "C" {
void* __stdcall ExAllocatePoolWithTag(int type, std::size_t size, unsigned long tag);
void __stdcall ExFreePoolWithTag(void* memory, unsigned long tag);
void __stdcall KeBugCheckEx(unsigned long code, std::size_t a, std::size_t b, std::size_t c,
                            std::size_t d);
}

namespace {
constexpr unsigned long kTag = 0x76646576;  // "vdev"
void* Allocate(std::size_t size) {
    void* memory = ExAllocatePoolWithTag(0 /* NonPagedPool */, size ? size : 1, kTag);
    if (!memory) KeBugCheckEx(0xE0000001, size, 0, 0, 0);
    return memory;
}
[[noreturn]] void Stop(unsigned long what) {
    KeBugCheckEx(0xE0000002, what, 0, 0, 0);
    for (;;) {
    }
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept {
    if (memory) ExFreePoolWithTag(memory, kTag);
}
void operator delete[](void* memory) noexcept { operator delete(memory); }
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }
void operator delete[](void* memory, std::size_t) noexcept { operator delete(memory); }

namespace std {
void __throw_length_error(const char*) { Stop(1); }
void __throw_bad_alloc() { Stop(2); }
void __throw_out_of_range(const char*) { Stop(3); }
void __throw_out_of_range_fmt(const char*, ...) { Stop(4); }
void __throw_logic_error(const char*) { Stop(5); }
void __throw_bad_array_new_length() { Stop(6); }
void __throw_invalid_argument(const char*) { Stop(7); }
}  // namespace std

extern "C" void abort(void) { Stop(8); }
extern "C" int atexit(void (*)(void)) { return 0; }
