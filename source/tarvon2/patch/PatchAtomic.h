#pragma once
// Relaxed atomic access to plain fields of the patch blocks. The blocks stay
// plain records (their bytes are the patch file and host chunk formats), yet
// the editor thread writes single values while the audio thread reads them.
namespace patch_atomic {

template <typename T>
inline T load(const T& field) {
    return __atomic_load_n(&field, __ATOMIC_RELAXED);
}

template <typename T>
inline void store(T& field, T value) {
    __atomic_store_n(&field, value, __ATOMIC_RELAXED);
}

inline float loadFloat(const float& field) {
    float out;
    __atomic_load(&field, &out, __ATOMIC_RELAXED);
    return out;
}

inline void storeFloat(float& field, float value) {
    __atomic_store(&field, &value, __ATOMIC_RELAXED);
}

}  // namespace patch_atomic
