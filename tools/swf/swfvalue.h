#ifndef SWFVALUE_H
#define SWFVALUE_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class SwfActions;

// An AVM1 expression: the action bytes that leave exactly one value on the
// stack. Strings, numbers and booleans convert implicitly; the operators
// build the matching ActionScript operators ("+" is Add2: joins strings,
// adds numbers).
class SwfValue
{
public:
    SwfValue(const QString &text);
    SwfValue(const char *text);
    SwfValue(int number);
    SwfValue(double number);
    SwfValue(bool flag);

    static SwfValue null();
    static SwfValue undefined();
    // A variable or property path such as "caption", "_root.caption", "arg",
    // "flash.external.ExternalInterface" (the first name goes through the
    // scope chain, the rest are members).
    static SwfValue variable(const QString &path);
    // A global function call such as String(x) or parseFloat(x).
    static SwfValue call(const QString &function, const QList<SwfValue> &arguments = {});
    // An anonymous function (ActionDefineFunction); its parameters are
    // variables of its body.
    static SwfValue function(const QStringList &parameters, const SwfActions &body);
    // new ClassName(arguments...), e.g. LoadVars or MovieClipLoader.
    static SwfValue construct(const QString &className, const QList<SwfValue> &arguments = {});

    SwfValue member(const QString &name) const;
    SwfValue method(const QString &name, const QList<SwfValue> &arguments = {}) const;

    const QByteArray &code() const { return bytes; }

    friend SwfValue operator+(const SwfValue &a, const SwfValue &b);
    friend SwfValue operator-(const SwfValue &a, const SwfValue &b);
    friend SwfValue operator==(const SwfValue &a, const SwfValue &b);
    friend SwfValue operator!=(const SwfValue &a, const SwfValue &b);
    friend SwfValue operator<(const SwfValue &a, const SwfValue &b);
    friend SwfValue operator>(const SwfValue &a, const SwfValue &b);
    friend SwfValue operator!(const SwfValue &a);

private:
    SwfValue() = default;
    static SwfValue pushed(int type, const QByteArray &payload);
    static SwfValue binary(const SwfValue &a, const SwfValue &b, char action);
    static QByteArray argumentsCode(const QList<SwfValue> &arguments);

    QByteArray bytes;
};

#endif // SWFVALUE_H
