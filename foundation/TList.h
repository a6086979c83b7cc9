#pragma once
// The library's own list: circular and doubly linked, with the list object itself as the
// sentinel node, an element count and a cached cursor that makes ascending index walks cheap.
//
//   TList<CStrW> files;
//   files.AddTail(L"/tmp/a.jpg");
//   for (int i = 0; i < files.count; ++i) use(files.GetDataAt(i)->c_str());
//   for (CStrW& s : files) use(s);
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

#include "TString.h"
#include "jxcore_export.h"

// Links shared by the sentinel (the list) and the element nodes.
struct TListNode {
  TListNode* prev;
  TListNode* next;
};

template <typename T>
struct TListElem : TListNode {
  T data;
  template <typename... A>
  explicit TListElem(A&&... args) : TListNode{nullptr, nullptr}, data(std::forward<A>(args)...) {}
};

template <typename T>
class TList : public TListNode {
 public:
  using Node = TListElem<T>;

  TListNode* head;      // the sentinel: this list
  int32_t count;        // number of elements
  int32_t cursorIndex;  // index of the cached position, -1 when none
  TListNode* cursorNode;

  TList() { Reset(); }
  TList(const TList& other) {
    Reset();
    for (const T& v : other) AddTail(v);
  }
  TList& operator=(const TList& other) {
    if (this == &other) return *this;
    RemoveAll();
    for (const T& v : other) AddTail(v);
    return *this;
  }
  ~TList() { RemoveAll(); }

  // Appends a copy; existing indexes (and the cursor) stay valid.
  T& AddTail(const T& value) { return Link(new Node(value))->data; }
  T& AddTail(T&& value) { return Link(new Node(std::move(value)))->data; }
  // For string elements: appends the text (null gives the empty string) and returns the stored
  // text, the shared empty text for a null one.
  template <typename C, typename U = T,
            std::enable_if_t<std::is_same_v<C, typename U::CharType>, int> = 0>
  const C* AddTail(const C* text) {
    return Link(new Node(text))->data.c_str();
  }

  // The node at index i, or the sentinel (this list, the end) when there is none.
  TListNode* GetAt(int i);
  // The element at index i, or null.
  T* GetDataAt(int i) {
    TListNode* n = GetAt(i);
    return n == head ? nullptr : &static_cast<Node*>(n)->data;
  }
  static T& Data(TListNode* node) { return static_cast<Node*>(node)->data; }
  bool IsEnd(const TListNode* node) const { return node == head; }

  int GetCount() const { return count; }
  bool IsEmpty() const { return count == 0; }

  // Destroys every element and node, then resets the list (cursor included).
  void RemoveAll();

  template <typename V, typename N>
  class Iter {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = V*;
    using reference = V&;
    explicit Iter(N* n) : n_(n) {}
    V& operator*() const {
      return static_cast<std::conditional_t<std::is_const_v<V>, const Node*, Node*>>(n_)->data;
    }
    V* operator->() const { return &**this; }
    Iter& operator++() {
      n_ = n_->next;
      return *this;
    }
    Iter& operator--() {
      n_ = n_->prev;
      return *this;
    }
    bool operator==(const Iter& o) const { return n_ == o.n_; }
    bool operator!=(const Iter& o) const { return n_ != o.n_; }
    N* node() const { return n_; }

   private:
    N* n_;
  };
  using iterator = Iter<T, TListNode>;
  using const_iterator = Iter<const T, const TListNode>;
  iterator begin() { return iterator(next); }
  iterator end() { return iterator(this); }
  const_iterator begin() const { return const_iterator(next); }
  const_iterator end() const { return const_iterator(this); }

 private:
  void Reset() {
    prev = next = head = this;
    count = 0;
    cursorIndex = -1;
    cursorNode = nullptr;
  }
  Node* Link(Node* n) {
    n->prev = prev;
    n->next = head;
    prev->next = n;
    prev = n;
    ++count;
    return n;
  }
};

template <typename T>
TListNode* TList<T>::GetAt(int i) {
  if (i == count - 1) return prev;  // the last element; on an empty list i = -1 gives the end
  if (i >= count || i < 0) return head;
  TListNode* n;
  if (cursorNode && cursorIndex >= 0) {
    const int distance = i > cursorIndex ? i - cursorIndex : cursorIndex - i;
    if (distance < i) {
      n = cursorNode;
      if (i > cursorIndex)
        for (int k = 0; k < distance; ++k) n = n->next;
      else
        for (int k = 0; k < distance; ++k) n = n->prev;
      cursorNode = n;
      cursorIndex = i;
      return n;
    }
  }
  n = next;
  for (int k = 0; k < i; ++k) n = n->next;
  cursorNode = n;
  cursorIndex = i;
  return n;
}

template <typename T>
void TList<T>::RemoveAll() {
  TListNode* n = next;
  while (n != head) {
    TListNode* following = n->next;
    delete static_cast<Node*>(n);
    n = following;
  }
  Reset();
}

// Deletes every listed path that is not empty (a folder with everything below it, or a file),
// ignoring failures, then empties the list.
JXCORE_EXPORT void DeleteListedFiles(TList<TString<wchar_t, 8>>& list);
