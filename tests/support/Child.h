#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <stdexcept>
#include <string>

// The control of a screen by its object name, as the screen's own members are private. A name
// that is not there throws, so that the test fails saying which, instead of crashing.
template <typename T>
T* child(const QObject* parent, const char* name) {
    T* found = parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!found)
        throw std::runtime_error(std::string("no control named ") + name);
    return found;
}

template <typename T>
T* child(const QObject& parent, const char* name) {
    return child<T>(&parent, name);
}

template <typename T, typename P>
T* child(const std::unique_ptr<P>& parent, const char* name) {
    return child<T>(parent.get(), name);
}
