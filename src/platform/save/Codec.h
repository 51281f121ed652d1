// How each saved type becomes JSON and back, including records written field
// by field through their registered serialisers.
//
// Stored forms: bool, integers and enumerations (by value) as JSON numbers;
// float and double as JSON numbers, or "nan", "inf", "-inf"; text as a JSON
// string (valid UTF-8 only); DateTime as its 27-character text (DateTime.h);
// lists as arrays; pairs as [first, second]; maps as arrays of pairs in
// iteration order; records as an array of their fields in written order, with
// no header or version: a record whose stored fields do not match (too few,
// too many, another type) reads as damaged.
#pragma once

#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/save/DateTime.h"

namespace save {

using Json = nlohmann::json;

// A value that has no stored form (a date outside years 1 to 9999, text that
// is not UTF-8, a record type without a serialiser). Save reports and refuses it.
class EncodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decode never throws for bad data: it answers false and the caller falls
// back to its default.
template <typename T, typename Enable = void>
struct Codec;

class RecordWriter;
class RecordReader;

// Class types with a stored form of their own; every other class type is a record.
template <typename T>
struct HasBuiltinForm : std::bool_constant<std::is_same_v<T, std::string> || std::is_same_v<T, DateTime> ||
                                           std::is_same_v<T, core::LocalDateTime>> {};
template <typename A, typename B>
struct HasBuiltinForm<std::pair<A, B>> : std::true_type {};
template <typename T>
struct HasBuiltinForm<std::vector<T>> : std::true_type {};
template <typename K, typename V>
struct HasBuiltinForm<std::map<K, V>> : std::true_type {};

// --- records -------------------------------------------------------------

class RecordSerializerBase {
public:
    virtual ~RecordSerializerBase() = default;
    [[nodiscard]] virtual std::string Name() const = 0;  ///< the record type it handles, for messages
};

// What a record type implements to be saved: its fields in a fixed order.
template <typename R>
class RecordSerializer : public RecordSerializerBase {
public:
    virtual void Write(const R& record, RecordWriter& writer) const = 0;
    // A fresh record (default-constructed) read field by field.
    virtual R Read(RecordReader& reader) const {
        R record{};
        ReadInto(reader, record);
        return record;
    }
    virtual void ReadInto(RecordReader& reader, R& record) const = 0;
};

// Serialisers by record type, registered once at start-up. Registering a
// type again replaces its serialiser.
class RecordRegistry {
public:
    template <typename R>
    static void Register(std::shared_ptr<const RecordSerializer<R>> serializer) {
        Put(std::type_index(typeid(R)), std::move(serializer));
    }
    template <typename R>
    [[nodiscard]] static const RecordSerializer<R>* Find() {
        return static_cast<const RecordSerializer<R>*>(Get(std::type_index(typeid(R))));
    }
    static void Clear();  // tests

private:
    static void Put(std::type_index type, std::shared_ptr<const RecordSerializerBase> serializer);
    static const RecordSerializerBase* Get(std::type_index type);
};

class RecordWriter {
public:
    template <typename T>
    void Write(const T& value) {
        fields_.push_back(Codec<T>::Encode(value));
    }
    [[nodiscard]] Json Take() { return std::move(fields_); }

private:
    Json fields_ = Json::array();
};

// Reads the next field; a missing or wrongly typed field marks the whole
// record as damaged (Failed), and later reads keep failing.
class RecordReader {
public:
    explicit RecordReader(const Json& fields) : fields_(fields) {}

    template <typename T>
    bool Read(T& out) {
        if (failed_ || next_ >= fields_.size() || !Codec<T>::Decode(fields_[next_], out)) {
            failed_ = true;
            return false;
        }
        ++next_;
        return true;
    }
    template <typename T>
    T Read() {
        T value{};
        Read(value);
        return value;
    }
    [[nodiscard]] bool Failed() const { return failed_; }
    [[nodiscard]] bool AtEnd() const { return next_ == fields_.size(); }

private:
    const Json& fields_;
    std::size_t next_ = 0;
    bool failed_ = false;
};

// The other way to be a record: the type writes and reads its own fields.
// A registered serialiser, if there is one, is used instead.
template <typename R>
concept SelfSerializing = requires(const R& constRecord, R& record, RecordWriter& writer, RecordReader& reader) {
    constRecord.WriteFields(writer);
    record.ReadFields(reader);
};

// --- scalars ---------------------------------------------------------------

template <>
struct Codec<bool> {
    static Json Encode(bool v) { return v; }
    static bool Decode(const Json& j, bool& out) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    }
};

namespace detail {
bool DecodeInteger(const Json& j, long long min, unsigned long long max, long long& signedOut,
                   unsigned long long& unsignedOut);
Json EncodeFloat(float v);
Json EncodeDouble(double v);
bool DecodeReal(const Json& j, double& out);
Json EncodeText(const std::string& v);
}  // namespace detail

template <typename T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json Encode(T v) { return v; }
    static bool Decode(const Json& j, T& out) {
        long long s = 0;
        unsigned long long u = 0;
        if (!detail::DecodeInteger(j, static_cast<long long>(std::numeric_limits<T>::min()),
                                   static_cast<unsigned long long>(std::numeric_limits<T>::max()), s, u))
            return false;
        out = std::is_signed_v<T> ? static_cast<T>(s) : static_cast<T>(u);
        return true;
    }
};

template <typename E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    using Under = std::underlying_type_t<E>;
    static Json Encode(E v) { return Codec<Under>::Encode(static_cast<Under>(v)); }
    static bool Decode(const Json& j, E& out) {
        Under u{};
        if (!Codec<Under>::Decode(j, u)) return false;
        out = static_cast<E>(u);
        return true;
    }
};

template <>
struct Codec<float> {
    static Json Encode(float v) { return detail::EncodeFloat(v); }
    static bool Decode(const Json& j, float& out);
};

template <>
struct Codec<double> {
    static Json Encode(double v) { return detail::EncodeDouble(v); }
    static bool Decode(const Json& j, double& out) { return detail::DecodeReal(j, out); }
};

template <>
struct Codec<std::string> {
    static Json Encode(const std::string& v) { return detail::EncodeText(v); }
    static bool Decode(const Json& j, std::string& out) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
};

template <>
struct Codec<DateTime> {
    static Json Encode(DateTime v);
    static bool Decode(const Json& j, DateTime& out);
};

// The engine's calendar reading, stored in the DateTime form (to the millisecond).
template <>
struct Codec<core::LocalDateTime> {
    static Json Encode(const core::LocalDateTime& v);
    static bool Decode(const Json& j, core::LocalDateTime& out);
};

// --- containers ------------------------------------------------------------

template <typename A, typename B>
struct Codec<std::pair<A, B>> {
    static Json Encode(const std::pair<A, B>& v) {
        return Json::array({Codec<A>::Encode(v.first), Codec<B>::Encode(v.second)});
    }
    static bool Decode(const Json& j, std::pair<A, B>& out) {
        return j.is_array() && j.size() == 2 && Codec<A>::Decode(j[0], out.first) && Codec<B>::Decode(j[1], out.second);
    }
};

template <typename T>
struct Codec<std::vector<T>> {
    static Json Encode(const std::vector<T>& v) {
        Json out = Json::array();
        for (const T& item : v) out.push_back(Codec<T>::Encode(item));
        return out;
    }
    static bool Decode(const Json& j, std::vector<T>& out) {
        if (!j.is_array()) return false;
        std::vector<T> items;
        items.reserve(j.size());
        for (const Json& element : j) {
            T item{};
            if (!Codec<T>::Decode(element, item)) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
};

template <typename K, typename V>
struct Codec<std::map<K, V>> {
    static Json Encode(const std::map<K, V>& v) {
        Json out = Json::array();
        for (const auto& entry : v) out.push_back(Codec<std::pair<K, V>>::Encode(entry));
        return out;
    }
    static bool Decode(const Json& j, std::map<K, V>& out) {
        std::vector<std::pair<K, V>> entries;
        if (!Codec<std::vector<std::pair<K, V>>>::Decode(j, entries)) return false;
        std::map<K, V> result;
        for (auto& [k, v] : entries) result.insert_or_assign(std::move(k), std::move(v));
        out = std::move(result);
        return true;
    }
};

// --- records: any other class type, through its serialiser or its own fields --

template <typename R>
struct Codec<R, std::enable_if_t<std::is_class_v<R> && !HasBuiltinForm<R>::value>> {
    static Json Encode(const R& record) {
        RecordWriter writer;
        if (const RecordSerializer<R>* serializer = RecordRegistry::Find<R>()) {
            serializer->Write(record, writer);
        } else if constexpr (SelfSerializing<R>) {
            record.WriteFields(writer);
        } else {
            throw EncodeError(std::string("no record serialiser registered for ") + typeid(R).name());
        }
        return writer.Take();
    }
    static bool Decode(const Json& j, R& out) {
        if (!j.is_array()) return false;
        RecordReader reader(j);
        R record{};
        if (const RecordSerializer<R>* serializer = RecordRegistry::Find<R>()) {
            record = serializer->Read(reader);
        } else if constexpr (SelfSerializing<R>) {
            record.ReadFields(reader);
        } else {
            return false;
        }
        if (reader.Failed() || !reader.AtEnd()) return false;
        out = std::move(record);
        return true;
    }
};

}  // namespace save
