/*
 * Builds AVM1 expressions by joining action bytes. A value holds the code that computes it, not a
 * result: constants are Push actions, and each combination copies the code of its operands and
 * appends the action that consumes them. The order of the joined parts is therefore the order on
 * the stack. A value used twice in an expression runs its code twice, including any calls in it.
 */
#include "swfvalue.h"

#include "swfactions.h"
#include "swfbuffer.h"

#include <cmath>
#include <cstring>

namespace {

enum PushType { PushString = 0, PushNull = 2, PushUndefined = 3, PushBoolean = 5, PushDouble = 6,
                PushInteger = 7 };

// Based on char so that an action can be appended to a byte array directly. Codes from 0x80 up are
// followed by a 16-bit length, the others stand alone.
enum Action : char {
    ActionSubtract = 0x0b, ActionNot = 0x12, ActionGetVariable = 0x1c, ActionCallFunction = 0x3d, ActionNewObject = 0x40,
    ActionAdd2 = 0x47, ActionLess2 = 0x48, ActionEquals2 = 0x49, ActionGetMember = 0x4e,
    ActionCallMethod = 0x52, ActionGreater = 0x67, ActionPush = char(0x96),
    ActionDefineFunction = char(0x9b)
};

// The length counts the type byte and the terminator, so the text a gives 96 03 00 00 61 00.
QByteArray pushString(const QString &text)
{
    SwfBuffer payload;
    payload.u8(PushString);
    payload.string(text);
    SwfBuffer action;
    action.u8(ActionPush);
    action.u16(payload.size());
    action.bytes(payload.data());
    return action.data();
}

} // namespace

SwfValue::SwfValue(const QString &text)
    : bytes(pushString(text))
{
}

SwfValue::SwfValue(const char *text)
    : SwfValue(QString::fromUtf8(text))
{
}

SwfValue::SwfValue(int number)
{
    SwfBuffer payload;
    payload.u32(quint32(number));
    *this = pushed(PushInteger, payload.data());
}

SwfValue::SwfValue(double number)
{
    // Push stores a double as two little-endian words, the high word first.
    quint64 raw;
    // Copies the bits unchanged: 1.0 is 0x3ff0000000000000 and goes out as 00 00 f0 3f 00 00 00
    // 00.
    std::memcpy(&raw, &number, sizeof raw);
    SwfBuffer payload;
    payload.u32(quint32(raw >> 32));
    payload.u32(quint32(raw & 0xffffffffu));
    *this = pushed(PushDouble, payload.data());
}

SwfValue::SwfValue(bool flag)
{
    *this = pushed(PushBoolean, QByteArray(1, flag ? 1 : 0));
}

SwfValue SwfValue::null()
{
    return pushed(PushNull, QByteArray());
}

SwfValue SwfValue::undefined()
{
    return pushed(PushUndefined, QByteArray());
}

// Turns a.b.c into push a, GetVariable, push b, GetMember, push c, GetMember.
SwfValue SwfValue::variable(const QString &path)
{
    const QStringList names = path.split(QLatin1Char('.'));
    SwfValue value(names.first());
    value.bytes.append(ActionGetVariable);
    for (int i = 1; i < names.size(); ++i)
        value = value.member(names.at(i));
    return value;
}

// CallFunction pops the name, then the argument count, then the arguments, so the code pushes them
// in the reverse order.
SwfValue SwfValue::call(const QString &function, const QList<SwfValue> &arguments)
{
    SwfValue value;
    value.bytes = argumentsCode(arguments) + SwfValue(function).bytes;
    value.bytes.append(ActionCallFunction);
    return value;
}

SwfValue SwfValue::function(const QStringList &parameters, const SwfActions &body)
{
    SwfBuffer payload;
    payload.string(QString());
    payload.u16(parameters.size());
    for (const QString &parameter : parameters)
        payload.string(parameter);
    // The action's own length field covers the header up to and including this body size, but not
    // the body, which follows as plain actions.
    payload.u16(body.code().size());
    SwfBuffer action;
    action.u8(ActionDefineFunction);
    action.u16(payload.size());
    action.bytes(payload.data());
    action.bytes(body.code());
    SwfValue value;
    value.bytes = action.data();
    return value;
}

SwfValue SwfValue::construct(const QString &className, const QList<SwfValue> &arguments)
{
    SwfValue value;
    value.bytes = argumentsCode(arguments) + SwfValue(className).bytes;
    value.bytes.append(ActionNewObject);
    return value;
}

SwfValue SwfValue::member(const QString &name) const
{
    SwfValue value;
    value.bytes = bytes + SwfValue(name).bytes;
    value.bytes.append(ActionGetMember);
    return value;
}

// The object goes between the argument count and the method name, where CallMethod expects it.
SwfValue SwfValue::method(const QString &name, const QList<SwfValue> &arguments) const
{
    SwfValue value;
    value.bytes = argumentsCode(arguments) + bytes + SwfValue(name).bytes;
    value.bytes.append(ActionCallMethod);
    return value;
}

SwfValue operator+(const SwfValue &a, const SwfValue &b)
{
    return SwfValue::binary(a, b, ActionAdd2);
}

SwfValue operator-(const SwfValue &a, const SwfValue &b)
{
    return SwfValue::binary(a, b, ActionSubtract);
}

SwfValue operator==(const SwfValue &a, const SwfValue &b)
{
    return SwfValue::binary(a, b, ActionEquals2);
}

SwfValue operator!=(const SwfValue &a, const SwfValue &b)
{
    return !(a == b);
}

SwfValue operator<(const SwfValue &a, const SwfValue &b)
{
    return SwfValue::binary(a, b, ActionLess2);
}

SwfValue operator>(const SwfValue &a, const SwfValue &b)
{
    return SwfValue::binary(a, b, ActionGreater);
}

SwfValue operator!(const SwfValue &a)
{
    SwfValue value = a;
    value.bytes.append(ActionNot);
    return value;
}

// The length includes the type byte, hence the + 1: the integer 5 becomes 96 05 00 07 05 00 00 00.
SwfValue SwfValue::pushed(int type, const QByteArray &payload)
{
    SwfBuffer action;
    action.u8(ActionPush);
    action.u16(payload.size() + 1);
    action.u8(type);
    action.bytes(payload);
    SwfValue value;
    value.bytes = action.data();
    return value;
}

// The code of a runs first and leaves its value below that of b, which is what makes the result a
// - b or a < b and not the reverse.
SwfValue SwfValue::binary(const SwfValue &a, const SwfValue &b, char action)
{
    SwfValue value;
    value.bytes = a.bytes + b.bytes;
    value.bytes.append(action);
    return value;
}

QByteArray SwfValue::argumentsCode(const QList<SwfValue> &arguments)
{
    // Arguments go on the stack last first, then their count.
    QByteArray code;
    // Arguments 10 and 20 are pushed as 20, 10, then the count 2, so the first argument is popped
    // first. An empty list pushes just the count 0.
    for (auto it = arguments.crbegin(); it != arguments.crend(); ++it)
        code += it->bytes;
    code += SwfValue(int(arguments.size())).bytes;
    return code;
}
