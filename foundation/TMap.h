#pragma once
// The library's own ordered map: a red-black tree keyed by strings (TString and its derived
// types, compared without regard to ASCII case when the key's flag bit 0 is set) or by numbers.
//
// The head node lives inside the map. It is the end position and also the shared leaf: every
// missing child points at it. head.left is the smallest element, head.right the largest.
// Equal keys are allowed (Insert puts a new one after the existing ones); InsertUnique refuses
// them. Nodes are relinked, never copied, so a value stays at its address while it is in the map.
//
//   TMap<CStrA, QIcon> icons;
//   auto it = icons.Find(name);
//   if (it == icons.end()) it = icons.InsertUnique(name, TMapNoValue<QIcon>());  // empty entry
//   it->value = ...;
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

#include "TString.h"
#include "jxcore_export.h"

// The shared no-value marker: its address, as the value argument of an insertion, means that no
// value is given (the new element's value is default-constructed). A null pointer means the same.
struct TMapNoValueTag {
  char unused;
};
extern JXCORE_EXPORT const TMapNoValueTag gTMapNoValue;
template <typename V>
inline const V* TMapNoValue() {
  return reinterpret_cast<const V*>(&gTMapNoValue);
}

// Value type of a map used as a set.
struct TMapEmpty {};

struct TMapNodeBase {
  TMapNodeBase* left;
  TMapNodeBase* right;
  TMapNodeBase* parent;
  int32_t colour;  // 1 red, 0 black
  int8_t isReal;   // 1 for an element, 0 for the head
};

template <typename K, typename V>
struct TMapNode : TMapNodeBase {
  K key;
  V value;
  explicit TMapNode(const K& k) : TMapNodeBase{}, key(k), value() {}
  TMapNode(const K& k, const V& v) : TMapNodeBase{}, key(k), value(v) {}
};

namespace jxmap {
template <typename K, typename = void>
struct IsTString : std::false_type {};
template <typename K>
struct IsTString<K, std::void_t<typename K::CharType, decltype(K::kStep)>>
    : std::is_base_of<TString<typename K::CharType, K::kStep>, K> {};

// Less-than on keys; for strings, the flag of the deciding key (the one searched or inserted)
// says whether ASCII case is folded.
template <typename K>
inline bool KeyLess(const K& a, const K& b, const K& decider) {
  if constexpr (IsTString<K>::value)
    return jxstr::Compare(a.buffer, b.buffer, (decider.flags & 1u) != 0) < 0;
  else
    return a < b;
}
}  // namespace jxmap

template <typename K, typename V = TMapEmpty>
class TMap {
 public:
  using Node = TMapNode<K, V>;
  enum : int32_t { kBlack = 0, kRed = 1 };

  TMapNodeBase headNode;  // left = leftmost, right = rightmost, parent = itself
  TMapNodeBase* root;     // the head when empty
  TMapNodeBase* head;     // &headNode
  int32_t count;

  template <typename NodeT, typename BaseT>
  class Iter {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = Node;
    using difference_type = std::ptrdiff_t;
    using pointer = NodeT*;
    using reference = NodeT&;
    Iter() : n_(nullptr) {}
    explicit Iter(BaseT* n) : n_(n) {}
    template <typename N2, typename B2>
    Iter(const Iter<N2, B2>& o) : n_(o.node()) {}  // iterator to const_iterator
    NodeT& operator*() const { return *static_cast<NodeT*>(n_); }
    NodeT* operator->() const { return static_cast<NodeT*>(n_); }
    Iter& operator++() {
      n_ = TMap::Next(const_cast<TMapNodeBase*>(n_));
      return *this;
    }
    Iter operator++(int) {
      Iter t = *this;
      ++*this;
      return t;
    }
    Iter& operator--() {
      n_ = TMap::Prev(const_cast<TMapNodeBase*>(n_));
      return *this;
    }
    bool operator==(const Iter& o) const { return n_ == o.n_; }
    bool operator!=(const Iter& o) const { return n_ != o.n_; }
    BaseT* node() const { return n_; }

   private:
    BaseT* n_;
  };
  using iterator = Iter<Node, TMapNodeBase>;
  using const_iterator = Iter<const Node, const TMapNodeBase>;

  TMap() { Reset(); }
  TMap(const TMap& other) : TMap() { *this = other; }
  ~TMap() { RemoveAll(); }

  // Empties this map, then inserts a copy of every element of other in order.
  TMap& operator=(const TMap& other) {
    if (this == &other) return *this;
    RemoveAll();
    for (const Node& n : other) Insert(n.key, &n.value);
    return *this;
  }

  iterator begin() { return iterator(headNode.left); }
  iterator end() { return iterator(head); }
  const_iterator begin() const { return const_iterator(headNode.left); }
  const_iterator end() const { return const_iterator(head); }
  int GetCount() const { return count; }
  bool IsEmpty() const { return count == 0; }

  // The element with an equal key (the first of equal ones), or end().
  iterator Find(const K& key) {
    TMapNodeBase* found = head;
    for (TMapNodeBase* n = root; n != head;) {
      if (!jxmap::KeyLess(KeyOf(n), key, key)) {
        found = n;
        n = n->left;
      } else {
        n = n->right;
      }
    }
    if (found == head || jxmap::KeyLess(key, KeyOf(found), key)) return end();
    return iterator(found);
  }
  const_iterator Find(const K& key) const { return const_cast<TMap*>(this)->Find(key); }
  // The value of the element with an equal key, or null.
  V* Lookup(const K& key) {
    iterator it = Find(key);
    return it == end() ? nullptr : &it->value;
  }

  // Adds an element; an equal key goes after the existing ones. value may be null or the
  // no-value marker (default-constructed value).
  iterator Insert(const K& key, const V* value = nullptr) {
    const auto [parent, addLeft] = PlaceOf(key);
    return InsertAt(addLeft, parent, key, value);
  }
  // A value of the map's own type. Only that: a literal 0 stays the null pointer (no value),
  // as it is for every value type without this overload.
  template <typename U, std::enable_if_t<std::is_convertible_v<const U*, const V*>, int> = 0>
  iterator Insert(const K& key, const U& value) {
    return Insert(key, static_cast<const V*>(&value));
  }

  // Adds an element unless the key is present. When it is: with no value given (null or the
  // marker) the existing element is the result, with a value end() (the old value is kept).
  iterator InsertUnique(const K& key, const V* value = nullptr) {
    const auto [parent, addLeft] = PlaceOf(key);
    // The in-order predecessor of the insertion place.
    TMapNodeBase* pred = head;
    if (parent != head) {
      if (!addLeft)
        pred = parent;
      else if (parent != headNode.left)
        pred = Prev(parent);
    }
    if (pred != head && !jxmap::KeyLess(KeyOf(pred), key, key))
      return IsNoValue(value) ? iterator(pred) : end();
    return InsertAt(addLeft, parent, key, value);
  }
  template <typename U, std::enable_if_t<std::is_convertible_v<const U*, const V*>, int> = 0>
  iterator InsertUnique(const K& key, const U& value) {
    return InsertUnique(key, static_cast<const V*>(&value));
  }

  // Links a new red node as the left or right child of parent (the head for the first element)
  // and rebalances.
  iterator InsertAt(bool addLeft, TMapNodeBase* parent, const K& key, const V* value) {
    Node* z = IsNoValue(value) ? new Node(key) : new Node(key, *value);
    z->left = z->right = head;
    z->parent = parent;
    z->colour = kRed;
    z->isReal = 1;
    if (parent == head) {
      root = z;
      headNode.left = headNode.right = z;
    } else if (addLeft) {
      parent->left = z;
      if (parent == headNode.left) headNode.left = z;
    } else {
      parent->right = z;
      if (parent == headNode.right) headNode.right = z;
    }
    ++count;
    InsertFixup(z);
    return iterator(z);
  }

  // Removes one element; erasing end() does nothing. Returns the position after it.
  iterator Erase(iterator pos) { return iterator(Erase(pos.node())); }
  TMapNodeBase* Erase(TMapNodeBase* z);
  // Removes every element with an equal key; returns how many.
  int EraseKey(const K& key) {
    int removed = 0;
    for (iterator it = Find(key); it != end() && !jxmap::KeyLess(key, it->key, key); ++removed)
      it = Erase(it);
    return removed;
  }

  void RemoveAll() {
    if (count > 0) DestroySubtree(root);
    Reset();
  }
  // Destroys the node and everything below it, counting each one off.
  void DestroySubtree(TMapNodeBase* n) {
    while (n != head && n != nullptr) {
      DestroySubtree(n->right);
      TMapNodeBase* left = n->left;
      delete static_cast<Node*>(n);
      --count;
      n = left;
    }
  }

  void RotateLeft(TMapNodeBase* x) { Rotate(x, true); }
  void RotateRight(TMapNodeBase* x) { Rotate(x, false); }

  // In-order neighbours; past either end is the head. Next of the head is the first element.
  static TMapNodeBase* Next(TMapNodeBase* n) { return Step(n, true); }
  static TMapNodeBase* Prev(TMapNodeBase* n) { return Step(n, false); }
  static const K& KeyOf(const TMapNodeBase* n) { return static_cast<const Node*>(n)->key; }

 private:
  // The two children by side: right when `right`, else left. Mirror cases of the tree
  // algorithms are written once with the side as a parameter.
  static TMapNodeBase*& Child(TMapNodeBase* n, bool right) { return right ? n->right : n->left; }

  // Where a new key goes: below parent, as its left child when addLeft. An equal key goes to
  // the right of the existing ones, so duplicates stay in insertion order.
  struct Place {
    TMapNodeBase* parent;
    bool addLeft;
  };
  Place PlaceOf(const K& key) const {
    Place place{head, true};
    for (TMapNodeBase* n = root; n != head;) {
      place.parent = n;
      place.addLeft = jxmap::KeyLess(key, KeyOf(n), key);
      n = place.addLeft ? n->left : n->right;
    }
    return place;
  }

  // Lifts x's child on side `right` into x's place (right: a left rotation).
  void Rotate(TMapNodeBase* x, bool right) {
    TMapNodeBase* y = Child(x, right);
    Child(x, right) = Child(y, !right);
    if (Child(y, !right) != head) Child(y, !right)->parent = x;
    y->parent = x->parent;
    if (x == root)
      root = y;
    else
      Child(x->parent, x == x->parent->right) = y;
    Child(y, !right) = x;
    x->parent = y;
  }

  // In-order neighbour: forward for the next, else the previous; past either end is the head,
  // and from the head forward is the first element, backward the last.
  static TMapNodeBase* Step(TMapNodeBase* n, bool forward) {
    if (!n->isReal) return Child(n, !forward);
    if (Child(n, forward)->isReal) {
      n = Child(n, forward);
      while (Child(n, !forward)->isReal) n = Child(n, !forward);
      return n;
    }
    TMapNodeBase* p = n->parent;
    while (p->isReal && n == Child(p, forward)) {
      n = p;
      p = p->parent;
    }
    return p;
  }

  static bool IsNoValue(const V* value) {
    return value == nullptr ||
           static_cast<const void*>(value) == static_cast<const void*>(&gTMapNoValue);
  }
  void Reset() {
    headNode.left = headNode.right = headNode.parent = &headNode;
    headNode.colour = kBlack;
    headNode.isReal = 0;
    head = &headNode;
    root = head;
    count = 0;
  }
  void InsertFixup(TMapNodeBase* z);
  void EraseFixup(TMapNodeBase* x);
  void Transplant(TMapNodeBase* u, TMapNodeBase* v) {
    if (u->parent == head)
      root = v;
    else if (u == u->parent->left)
      u->parent->left = v;
    else
      u->parent->right = v;
    v->parent = u->parent;  // may write the head's parent; Erase puts it back
  }
  TMapNodeBase* Minimum(TMapNodeBase* n) const {
    while (n->left != head) n = n->left;
    return n;
  }
  TMapNodeBase* Maximum(TMapNodeBase* n) const {
    while (n->right != head) n = n->right;
    return n;
  }
};

template <typename K, typename V>
void TMap<K, V>::InsertFixup(TMapNodeBase* z) {
  while (z->parent->colour == kRed) {
    TMapNodeBase* p = z->parent;
    TMapNodeBase* g = p->parent;
    const bool side = p == g->right;  // the parent's side below the grandparent
    TMapNodeBase* uncle = Child(g, !side);
    if (uncle->colour == kRed) {
      p->colour = kBlack;
      uncle->colour = kBlack;
      g->colour = kRed;
      z = g;
    } else {
      if (z == Child(p, !side)) {  // an inner grandchild: make it outer first
        z = p;
        Rotate(z, !side);
        p = z->parent;
      }
      p->colour = kBlack;
      g->colour = kRed;
      Rotate(g, side);
    }
  }
  root->colour = kBlack;
}

template <typename K, typename V>
TMapNodeBase* TMap<K, V>::Erase(TMapNodeBase* z) {
  if (z == nullptr || z == head || !z->isReal) return head;  // erasing the end does nothing
  TMapNodeBase* following = Next(z);

  // Keep the head's ends right: z has at most one child when it is the leftmost or rightmost.
  if (z == headNode.left) headNode.left = z->right != head ? Minimum(z->right) : z->parent;
  if (z == headNode.right) headNode.right = z->left != head ? Maximum(z->left) : z->parent;

  TMapNodeBase* x;
  int32_t removedColour = z->colour;
  if (z->left == head) {
    x = z->right;
    Transplant(z, z->right);
  } else if (z->right == head) {
    x = z->left;
    Transplant(z, z->left);
  } else {
    // Relink the successor into z's place; the two exchange colours.
    TMapNodeBase* y = Minimum(z->right);
    removedColour = y->colour;
    x = y->right;
    if (y->parent == z) {
      x->parent = y;
    } else {
      Transplant(y, y->right);
      y->right = z->right;
      y->right->parent = y;
    }
    Transplant(z, y);
    y->left = z->left;
    y->left->parent = y;
    y->colour = z->colour;
  }
  if (removedColour == kBlack) EraseFixup(x);
  headNode.parent = head;  // the shared leaf may have served as x above
  headNode.colour = kBlack;
  if (count == 1) {
    headNode.left = headNode.right = head;
    root = head;
  }
  --count;
  delete static_cast<Node*>(z);
  return following;
}

template <typename K, typename V>
void TMap<K, V>::EraseFixup(TMapNodeBase* x) {
  while (x != root && x->colour == kBlack) {
    TMapNodeBase* p = x->parent;
    // x's side. When x is the shared leaf, its sibling is real (the removed node was black),
    // so comparing with the left child tells the side.
    const bool side = x != p->left;
    TMapNodeBase* w = Child(p, !side);
    if (w->colour == kRed) {
      w->colour = kBlack;
      p->colour = kRed;
      Rotate(p, !side);
      w = Child(p, !side);
    }
    if (w->left->colour == kBlack && w->right->colour == kBlack) {
      w->colour = kRed;
      x = p;
    } else {
      if (Child(w, !side)->colour == kBlack) {
        Child(w, side)->colour = kBlack;
        w->colour = kRed;
        Rotate(w, side);
        w = Child(p, !side);
      }
      w->colour = p->colour;
      p->colour = kBlack;
      Child(w, !side)->colour = kBlack;
      Rotate(p, !side);
      x = root;
    }
  }
  x->colour = kBlack;
}
