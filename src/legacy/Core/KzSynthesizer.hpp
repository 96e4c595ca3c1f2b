#pragma once
// Accessor generation for game-layer classes. Each macro, written inside a class body,
// adds the accessors of one property: for the property `name` the field is `name_`
// (the *_FIELD forms name another field).
//
//   KZ_GENERATE_GET(T, name)          T get_name() const
//   KZ_GENERATE_IS(T, name)           T is_name() const
//   KZ_GENERATE_GET_SET(T, name)      get_name, set_name(T)
//   KZ_GENERATE_IS_SET(T, name)       is_name, set_name(T)
//   KZ_GENERATE_GET_SET_FOR_CORE(T, name, Word)
//   KZ_GENERATE_IS_SET_FOR_CORE(T, name, Word)
//
// The *_FOR_CORE forms mirror a property of the object's engine node `core_` (any
// pointer-like member): the getter first refreshes the field from core_->getWord()
// (isWord() for the IS form) when core_ is set, the setter stores the field and, when
// core_ is set, calls core_->setWord(value). Word must be the property word of the
// name (KzSynthesizer::property_word); a mismatch does not compile.
#include <string>
#include <string_view>

namespace KzSynthesizer {

// The engine property word of a property name: every '_' followed by a letter or digit
// is dropped and that character upper-cased, then the first character is upper-cased
// ("content_size" -> "ContentSize", "scaleX" -> "ScaleX").
std::string property_word(std::string_view name);

// Whether `word` is the property word of `name`; usable at compile time.
constexpr bool is_property_word(std::string_view name, std::string_view word) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    auto alnum = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    size_t w = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '_' && i + 1 < name.size() && alnum(name[i + 1])) {
            c = upper(name[++i]);
        } else if (w == 0) {
            c = upper(c);
        }
        if (w >= word.size() || word[w] != c) return false;
        ++w;
    }
    return w == word.size();
}

}  // namespace KzSynthesizer

#define KZ_GENERATE_GET_FIELD(T, name, field) \
    T get_##name() const {                    \
        return field;                         \
    }
#define KZ_GENERATE_IS_FIELD(T, name, field) \
    T is_##name() const {                    \
        return field;                        \
    }
#define KZ_GENERATE_SET_FIELD(T, name, field) \
    void set_##name(T value) {                \
        field = value;                        \
    }

#define KZ_GENERATE_GET(T, name) KZ_GENERATE_GET_FIELD(T, name, name##_)
#define KZ_GENERATE_IS(T, name) KZ_GENERATE_IS_FIELD(T, name, name##_)
#define KZ_GENERATE_GET_SET_FIELD(T, name, field) \
    KZ_GENERATE_GET_FIELD(T, name, field)         \
    KZ_GENERATE_SET_FIELD(T, name, field)
#define KZ_GENERATE_IS_SET_FIELD(T, name, field) \
    KZ_GENERATE_IS_FIELD(T, name, field)         \
    KZ_GENERATE_SET_FIELD(T, name, field)
#define KZ_GENERATE_GET_SET(T, name) KZ_GENERATE_GET_SET_FIELD(T, name, name##_)
#define KZ_GENERATE_IS_SET(T, name) KZ_GENERATE_IS_SET_FIELD(T, name, name##_)

#define KZ_GENERATE_CORE_SETTER_(T, name, field, Word)                             \
    static_assert(KzSynthesizer::is_property_word(#name, #Word),                   \
                  "engine property word does not match the property name " #name); \
    void set_##name(T value) {                                                     \
        field = value;                                                             \
        if (core_) core_->set##Word(field);                                        \
    }

#define KZ_GENERATE_GET_SET_FOR_CORE_FIELD(T, name, field, Word) \
    T get_##name() {                                             \
        if (core_) field = core_->get##Word();                   \
        return field;                                            \
    }                                                            \
    KZ_GENERATE_CORE_SETTER_(T, name, field, Word)
#define KZ_GENERATE_IS_SET_FOR_CORE_FIELD(T, name, field, Word) \
    T is_##name() {                                             \
        if (core_) field = core_->is##Word();                   \
        return field;                                           \
    }                                                           \
    KZ_GENERATE_CORE_SETTER_(T, name, field, Word)

#define KZ_GENERATE_GET_SET_FOR_CORE(T, name, Word) KZ_GENERATE_GET_SET_FOR_CORE_FIELD(T, name, name##_, Word)
#define KZ_GENERATE_IS_SET_FOR_CORE(T, name, Word) KZ_GENERATE_IS_SET_FOR_CORE_FIELD(T, name, name##_, Word)
