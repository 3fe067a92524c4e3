#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtPlugin>

// What a component plugin offers: objects created by class name. The
// program and the plugins share only this header; neither links the other.
// A plugin lists its class names under "classes" in its metadata, so the
// program can find the right plugin without loading every one.
class ComponentFactory {
public:
    virtual ~ComponentFactory() = default;
    virtual QStringList classNames() const = 0;
    // A new parentless object, or nullptr for an unknown name.
    virtual QObject *create(const QString &className) = 0;
};

#define ComponentFactory_iid "org.tegwell.ComponentFactory/1.0"
Q_DECLARE_INTERFACE(ComponentFactory, ComponentFactory_iid)
