// Weak references and checked arrays. A scene reference that is empty, points at a destroyed
// object, or an array index out of range throws MissingReference; the frame loop catches it at
// every callback boundary and logs one line, so a scene fault stops only the step that hit it.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ah {

/// Thrown by a dereference of a missing reference or a bad array index.
class MissingReference : public std::runtime_error {
  public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

/// Liveness token shared by an engine object and every Ref to it.
struct Life {
    bool alive = true;
};

/// Base of everything a Ref can point at (scene objects, transforms, components).
class Object {
  public:
    Object() : life_(std::make_shared<Life>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<Life>& LifeToken() const { return life_; }

  protected:
    void ShareLife(const std::shared_ptr<Life>& l) { life_ = l; }
    void Kill() { life_->alive = false; }

  private:
    std::shared_ptr<Life> life_;
};

/// Interns a label so Refs and Arrays can carry it as a plain pointer.
const char* InternLabel(const std::string& label);

/// Weak handle to an engine object. Reads as missing once the object is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    Ref(T& p) { Reset(&p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.ptr_), life_(o.life_), label_(o.label_) {}
    Ref(const Ref&) = default;
    /// The label names the field, not the target: assigning keeps it (takes the source's only when
    /// this one has none), so a field set in code still names itself in fault messages.
    Ref& operator=(const Ref& o) {
        ptr_ = o.ptr_;
        life_ = o.life_;
        if (!label_) label_ = o.label_;
        return *this;
    }

    void Reset(T* p = nullptr) {
        ptr_ = p;
        life_ = p ? static_cast<const Object*>(p)->LifeToken() : nullptr;
    }

    /// Was given a target (which may since have been destroyed).
    bool IsSet() const { return ptr_ != nullptr; }
    /// The target, or nullptr when empty or destroyed. Never throws.
    T* Get() const { return (ptr_ && life_ && life_->alive) ? ptr_ : nullptr; }
    /// The target; throws MissingReference naming the field when missing.
    T& Value() const {
        if (T* p = Get()) return *p;
        throw MissingReference(std::string(label_ ? label_ : "reference") + " is missing");
    }
    T* operator->() const { return &Value(); }
    T& operator*() const { return Value(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    /// Field label used in fault messages (set by the scene loader).
    const char* Label() const { return label_; }
    void SetLabel(const char* l) { label_ = l; }

  private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<Life> life_;
    const char* label_ = nullptr;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

/// A vector whose index operator is checked: an index out of range throws MissingReference.
template <class T>
class Array {
  public:
    Array() = default;
    Array(std::initializer_list<T> il) : items_(il) {}
    explicit Array(std::vector<T> v) : items_(std::move(v)) {}
    Array(const Array&) = default;
    /// Like Ref, the label stays with the field: assigning keeps it and names the new elements.
    Array& operator=(const Array& o) {
        if (this == &o) return *this;
        items_ = o.items_;
        if (!label_) label_ = o.label_;
        LabelElements();
        return *this;
    }

    T& operator[](long i) { return items_[Check(i)]; }
    const T& operator[](long i) const { return items_[Check(i)]; }
    /// Element i, and for an element that is a Ref, its target (throws when missing).
    int Length() const { return static_cast<int>(items_.size()); }
    int size() const { return Length(); }
    bool empty() const { return items_.empty(); }
    bool InRange(long i) const { return i >= 0 && i < static_cast<long>(items_.size()); }
    void Resize(int n) { items_.resize(static_cast<size_t>(n)); }
    void Add(T v) { items_.push_back(std::move(v)); }
    void Clear() { items_.clear(); }
    std::vector<T>& Items() { return items_; }
    const std::vector<T>& Items() const { return items_; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    const char* Label() const { return label_; }
    void SetLabel(const char* l) { label_ = l; }

  private:
    void LabelElements() {
        if constexpr (requires(T & t) { t.SetLabel(""); }) {
            if (!label_) return;
            for (size_t i = 0; i < items_.size(); ++i)
                items_[i].SetLabel(InternLabel(std::string(label_) + "[" + std::to_string(i) + "]"));
        }
    }
    size_t Check(long i) const {
        if (!InRange(i))
            throw MissingReference(std::string(label_ ? label_ : "array") + "[" + std::to_string(i) +
                                   "] is out of range (" + std::to_string(items_.size()) + " entries)");
        return static_cast<size_t>(i);
    }
    std::vector<T> items_;
    const char* label_ = nullptr;
};

template <class T>
struct IsArray : std::false_type {};
template <class T>
struct IsArray<Array<T>> : std::true_type {
    using Element = T;
};

}  // namespace ah
