/*
 * Runs a function on a new thread with a stack of the requested size and returns once it has
 * finished. The function and its argument travel in a Call on the caller's stack, which stays
 * valid because the caller waits.
 */
#include "TestUtil.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace {

struct Call {
    void (*fn)(void*);
    void* arg;
};

#ifdef _WIN32
DWORD WINAPI Trampoline(LPVOID p)
{
    auto* call = static_cast<Call*>(p);
    call->fn(call->arg);
    return 0;
}
#else
void* Trampoline(void* p)
{
    auto* call = static_cast<Call*>(p);
    call->fn(call->arg);
    return nullptr;
}
#endif

} // namespace

void RunWithStack(size_t stackBytes, void (*fn)(void*), void* arg)
{
    Call call{fn, arg};
#ifdef _WIN32
    // With this flag stackBytes is the reserved size; otherwise it would set the initial commit.
    HANDLE thread = CreateThread(nullptr, stackBytes, Trampoline, &call, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
#else
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, stackBytes);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, Trampoline, &call), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
#endif
}
