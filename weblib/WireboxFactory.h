/*
 * Declares the plugin class that a host asks for class names and objects.
 */
#pragma once

#include "platform/system/ComponentFactory.h"

#include <QObject>

// The plugin's entry: creates "Wirebox.ErrorMail" and "Wirebox.SimpleHTTP".
class WireboxFactory : public QObject, public ComponentFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ComponentFactory_iid FILE "wirebox.json")
    Q_INTERFACES(ComponentFactory)
public:
    QStringList classNames() const override;
    // The object is made without a parent, so deleting it falls to the caller.
    QObject *create(const QString &className) override;
};
