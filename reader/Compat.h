// SPDX-License-Identifier: MIT
#pragma once

// The few library names the core uses that an older standard library (emscripten's libc++ 13, for
// the web page) lacks: expected and unexpected, and the range algorithms the core calls. Where the
// library has them these are the standard ones; otherwise small stand-ins of ours, in namespace
// ovrin, never in std.

#include <version>

#if defined(__cpp_lib_expected) && __cpp_lib_expected >= 202202L
#include <expected>
// The two feature tests are separate, so a library may supply expected but not the range
// algorithms, or the reverse. Each sets a macro that the code below tests to choose between the
// standard names and the local types. Callers write ovrin::expected, ovrin::unexpected and
// ovrin::ranges either way, so a local version has to accept every call form the core uses with
// the standard one. A failing function returns an unexpected, which converts into an expected that
// holds the error.
#define OVRIN_STD_EXPECTED 1
#else
#include <cassert>
#include <new>
#include <type_traits>
#include <utility>
#include <variant>
#endif

#if defined(__cpp_lib_ranges) && __cpp_lib_ranges >= 201911L
#include <algorithm>
#define OVRIN_STD_RANGES 1
#else
#include <algorithm>
#include <functional>
#include <iterator>
#endif

namespace ovrin {

#ifdef OVRIN_STD_EXPECTED

// unexpected comes in by a using declaration, so its deduction guide comes with it and
// unexpected("text") needs no template argument.
template <class T, class E>
using expected = std::expected<T, E>;
using std::unexpected;

#else

// The wrapper marks a value as an error, so returning it picks the error side of expected even
// when T and E are the same type.
template <class E>
class unexpected {
public:
    template <class G = E>
    constexpr explicit unexpected(G&& e) : m_error(std::forward<G>(e))
    {
    }
    constexpr E& error() & { return m_error; }
    constexpr const E& error() const& { return m_error; }
    constexpr E&& error() && { return std::move(m_error); }

private:
    E m_error;
};
// The constructor cannot reveal E, because its parameter is the unrelated G. This guide takes the
// argument by value, so a string literal decays and unexpected("text") becomes unexpected<const
// char*>.
template <class E>
unexpected(E) -> unexpected<E>;

// Index 0 of the variant is the value and index 1 the error. Access goes by index and not by type,
// so T and E may be the same type.
template <class T, class E>
class expected {
public:
    using value_type = T;
    using error_type = E;

    // A default-constructed expected is a success holding a default T, not an empty state.
    constexpr expected() : m_v(std::in_place_index<0>) {}
    // Left implicit so that a function can return a plain T. The is_same test keeps this template
    // from taking over the copy of a non-const expected, which would otherwise match U&& better
    // than the copy constructor.
    template <class U = T, class = std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                                    !std::is_same_v<std::decay_t<U>, expected>>>
    constexpr expected(U&& v) : m_v(std::in_place_index<0>, std::forward<U>(v))
    {
    }
    template <class G>
    constexpr expected(const unexpected<G>& u) : m_v(std::in_place_index<1>, u.error())
    {
    }
    // Moving u selects the && overload of error(), so the error is moved out and converted from G
    // to E: the const char* of unexpected("text") builds a std::string here.
    template <class G>
    constexpr expected(unexpected<G>&& u) : m_v(std::in_place_index<1>, std::move(u).error())
    {
    }

    constexpr bool has_value() const { return m_v.index() == 0; }
    constexpr explicit operator bool() const { return has_value(); }
    // Check has_value() first: on the error side get_if gives null, and this does not throw as the
    // standard value() does. The same holds for the operators, and for error() on the value side.
    constexpr T& value() & { return *std::get_if<0>(&m_v); }
    constexpr const T& value() const& { return *std::get_if<0>(&m_v); }
    constexpr T&& value() && { return std::move(*std::get_if<0>(&m_v)); }
    constexpr T& operator*() & { return value(); }
    constexpr const T& operator*() const& { return value(); }
    // Inside a && member *this is still an lvalue, so the move is needed to reach value() &&.
    constexpr T&& operator*() && { return std::move(*this).value(); }
    constexpr T* operator->() { return std::get_if<0>(&m_v); }
    constexpr const T* operator->() const { return std::get_if<0>(&m_v); }
    constexpr E& error() & { return *std::get_if<1>(&m_v); }
    constexpr const E& error() const& { return *std::get_if<1>(&m_v); }
    constexpr E&& error() && { return std::move(*std::get_if<1>(&m_v)); }
    template <class U>
    constexpr T value_or(U&& other) const&
    {
        // The held value is copied, so T must be copyable; other is converted to T only on the
        // error side.
        return has_value() ? value() : static_cast<T>(std::forward<U>(other));
    }

private:
    std::variant<T, E> m_v;
};

// A variant cannot hold void, so the error sits beside a flag. E must therefore be
// default-constructible, and error() on a success gives that default E.
template <class E>
class expected<void, E> {
public:
    using value_type = void;
    using error_type = E;

    constexpr expected() = default;
    template <class G>
    constexpr expected(const unexpected<G>& u) : m_error(u.error()), m_has(false)
    {
    }
    template <class G>
    constexpr expected(unexpected<G>&& u) : m_error(std::move(u).error()), m_has(false)
    {
    }
    constexpr bool has_value() const { return m_has; }
    constexpr explicit operator bool() const { return m_has; }
    constexpr void value() const {}
    constexpr const E& error() const& { return m_error; }
    constexpr E&& error() && { return std::move(m_error); }

private:
    E m_error{};
    // Starts true, so returning {} from a function means success.
    bool m_has = true;
};

#endif

#ifdef OVRIN_STD_RANGES

namespace ranges = std::ranges;

#else

// The range algorithms in the forms the core calls: a range or an iterator pair, and an optional
// projection.
namespace ranges {

// Asks only that std::begin and std::end work, so containers and built-in arrays both qualify.
template <class R>
concept Range = requires(R& r) {
    std::begin(r);
    std::end(r);
};

struct Find {
    template <class I, class S, class V, class P = std::identity>
    constexpr I operator()(I first, S last, const V& value, P proj = {}) const
    {
        // std::invoke lets proj be a member pointer: with &DoctorNode::path each element's path is
        // compared with value.
        for (; first != last; ++first)
            if (std::invoke(proj, *first) == value) return first;
        // When nothing matches, first has reached last, so the caller compares the result with the
        // end.
        return first;
    }
    template <Range R, class V, class P = std::identity>
    constexpr auto operator()(R&& r, const V& value, P proj = {}) const
    {
        return (*this)(std::begin(r), std::end(r), value, proj);
    }
};
struct FindIf {
    template <Range R, class F, class P = std::identity>
    constexpr auto operator()(R&& r, F pred, P proj = {}) const
    {
        // The result points into r, so pass a range that outlives it.
        auto first = std::begin(r);
        for (; first != std::end(r); ++first)
            if (std::invoke(pred, std::invoke(proj, *first))) return first;
        return first;
    }
};
struct AnyOf {
    template <Range R, class F, class P = std::identity>
    constexpr bool operator()(R&& r, F pred, P proj = {}) const
    {
        // The predicate may be a member pointer too, as with &RuleFile::readByUdev. An empty range
        // gives false.
        for (auto&& x : r)
            if (std::invoke(pred, std::invoke(proj, x))) return true;
        return false;
    }
};
struct AllOf {
    template <Range R, class F, class P = std::identity>
    constexpr bool operator()(R&& r, F pred, P proj = {}) const
    {
        for (auto&& x : r)
            if (!std::invoke(pred, std::invoke(proj, x))) return false;
        // An empty range gives true.
        return true;
    }
};
struct Fill {
    template <Range R, class V>
    constexpr void operator()(R&& r, const V& value) const
    {
        std::fill(std::begin(r), std::end(r), value);
    }
};
struct Copy {
    template <Range R, class O>
    constexpr void operator()(R&& r, O out) const
    {
        // out needs room for the whole range or must be an inserting iterator; nothing here grows
        // the destination.
        std::copy(std::begin(r), std::end(r), out);
    }
};
struct Transform {
    template <Range R, class O, class F>
    constexpr void operator()(R&& r, O out, F f) const
    {
        // Elements go through in order, one write each, under the same rule for out as Copy.
        for (auto&& x : r) *out++ = std::invoke(f, x);
    }
};

// Inline gives all translation units that include this header one shared object per algorithm.
inline constexpr Find find{};
inline constexpr FindIf find_if{};
inline constexpr AnyOf any_of{};
inline constexpr AllOf all_of{};
inline constexpr Fill fill{};
inline constexpr Copy copy{};
inline constexpr Transform transform{};

}  // namespace ranges

#endif

}  // namespace ovrin
