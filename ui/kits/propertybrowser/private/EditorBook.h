#pragma once
// The editor bookkeeping of a factory: the editors made for each property and the property
// of each editor. An editor leaves the book when it is destroyed, a property when its
// manager destroys it, so no entry outlives what it names.
#include <QHash>
#include <QList>
#include <QObject>

class QtProperty;

template <class Editor>
class EditorBook {
 public:
  void add(QtProperty* property, Editor* editor) {
    m_editors[property].append(editor);
    m_byObject.insert(editor, Entry{editor, property});
  }

  QList<Editor*> editors(QtProperty* property) const { return m_editors.value(property); }

  // The property of a live editor, or null (also for an editor whose property is gone).
  QtProperty* property(QObject* editor) const {
    const auto it = m_byObject.constFind(editor);
    return it == m_byObject.constEnd() ? nullptr : it->property;
  }

  // An editor being destroyed: compared by address only, it is no longer an Editor.
  void removeEditor(QObject* object) {
    const auto it = m_byObject.find(object);
    if (it == m_byObject.end()) return;
    Editor* editor = it->editor;
    QtProperty* property = it->property;
    m_byObject.erase(it);
    if (!property) return;
    auto list = m_editors.find(property);
    if (list == m_editors.end()) return;
    list->removeOne(editor);
    if (list->isEmpty()) m_editors.erase(list);
  }

  // A property being destroyed: its editors stay alive until their view lets go of them,
  // but no longer name it.
  void removeProperty(QtProperty* property) {
    const QList<Editor*> list = m_editors.take(property);
    for (Editor* e : list) {
      auto it = m_byObject.find(e);
      if (it != m_byObject.end()) it->property = nullptr;
    }
  }

  bool isEmpty() const { return m_byObject.isEmpty(); }

 private:
  struct Entry {
    Editor* editor;
    QtProperty* property;
  };
  QHash<QtProperty*, QList<Editor*>> m_editors;
  QHash<QObject*, Entry> m_byObject;
};
