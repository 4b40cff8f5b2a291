#pragma once
// Every object stands for the same process-wide, non-recursive mutex: a
// thread that entered through any object excludes all others until it
// leaves. Nothing in the instrument takes it.
class MyCriticalSection {
public:
    void Enter();
    void Leave();
};
