/*
 * Builds AVM1 bytecode by appending the bytes of each statement to one growing array. Operands
 * come first, as code from SwfValue that pushes them on the stack, followed by the action that
 * pops them. Nested lists must be complete when passed in, because ifThen and whileTrue measure
 * their size for the branch offsets and copy their bytes. The offsets are relative, so a finished
 * list can be placed inside another unchanged.
 */
#include "swfactions.h"

#include "swfbuffer.h"

namespace {

enum Action {
    ActionPlay = 0x06, ActionStop = 0x07, ActionPop = 0x17, ActionSetVariable = 0x1d,
    ActionTrace = 0x26, ActionDefineLocal = 0x3c, ActionReturn = 0x3e, ActionSetMember = 0x4f,
    ActionGotoFrame = 0x81, ActionGetUrl = 0x83, ActionJump = 0x99, ActionIf = 0x9d
};

// Five bytes: the code, the payload length 2 and a signed 16-bit offset, which limits a jump to
// -32768 to 32767 bytes.
QByteArray branch(int code, int offset)
{
    SwfBuffer buffer;
    buffer.u8(code);
    buffer.u16(2);
    buffer.s16(offset);
    return buffer.data();
}

} // namespace

SwfActions &SwfActions::setVariable(const QString &path, const SwfValue &value)
{
    // Splitting at the last dot leaves the owner on the left: "_root.status" becomes the object
    // _root and the member "status". SetMember pops value, name and object, so they are pushed in
    // reverse.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        bytes += SwfValue(path).code() + value.code();
        bytes.append(char(ActionSetVariable));
    } else {
        bytes += SwfValue::variable(path.left(dot)).code() + SwfValue(path.mid(dot + 1)).code()
                + value.code();
        bytes.append(char(ActionSetMember));
    }
    return *this;
}

SwfActions &SwfActions::defineLocal(const QString &name, const SwfValue &value)
{
    bytes += SwfValue(name).code() + value.code();
    bytes.append(char(ActionDefineLocal));
    return *this;
}

SwfActions &SwfActions::evaluate(const SwfValue &value)
{
    bytes += value.code();
    // Without the pop, each call would leave its result on the stack.
    bytes.append(char(ActionPop));
    return *this;
}

SwfActions &SwfActions::callExternal(const QString &function, const QList<SwfValue> &arguments)
{
    QList<SwfValue> all{ SwfValue(function) };
    all += arguments;
    return evaluate(externalInterface().method(QStringLiteral("call"), all));
}

SwfActions &SwfActions::addCallback(const QString &name, const QStringList &parameters,
                                    const SwfActions &body)
{
    return evaluate(externalInterface().method(
            QStringLiteral("addCallback"),
            { SwfValue(name), SwfValue::null(), SwfValue::function(parameters, body) }));
}

SwfActions &SwfActions::ifThen(const SwfValue &condition, const SwfActions &then,
                               const SwfActions &otherwise)
{
    // Branch offsets count from the end of the branch action (5 bytes).
    const QByteArray skipElse = otherwise.isEmpty() ? QByteArray()
                                                    : branch(ActionJump, otherwise.bytes.size());
    // ActionIf jumps when its operand is true, so the condition is negated to jump over `then`.
    // With 10 bytes of `then` and 4 of `otherwise`, If skips 10 + 5 = 15 and the Jump after `then`
    // skips 4.
    bytes += (!condition).code();
    bytes += branch(ActionIf, then.bytes.size() + skipElse.size());
    bytes += then.bytes + skipElse + otherwise.bytes;
    return *this;
}

SwfActions &SwfActions::whileTrue(const SwfValue &condition, const SwfActions &body)
{
    // The jump back counts from its own end to the condition's start.
    const QByteArray test = (!condition).code();
    const int branchSize = 5;
    bytes += test;
    bytes += branch(ActionIf, body.bytes.size() + branchSize);
    bytes += body.bytes;
    // With a test of 6 bytes and a body of 10, this is -(6 + 5 + 10 + 5) = -26, back to the test's
    // first byte.
    bytes += branch(ActionJump, -(test.size() + branchSize + body.bytes.size() + branchSize));
    return *this;
}

SwfActions &SwfActions::returnValue(const SwfValue &value)
{
    bytes += value.code();
    bytes.append(char(ActionReturn));
    return *this;
}

SwfActions &SwfActions::trace(const SwfValue &value)
{
    bytes += value.code();
    bytes.append(char(ActionTrace));
    return *this;
}

SwfActions &SwfActions::getUrl(const QString &url, const QString &target)
{
    SwfBuffer payload;
    payload.string(url);
    payload.string(target);
    return action(ActionGetUrl, payload.data());
}

SwfActions &SwfActions::stop()
{
    return action(ActionStop);
}

SwfActions &SwfActions::play()
{
    return action(ActionPlay);
}

SwfActions &SwfActions::gotoFrame(int frame)
{
    SwfBuffer payload;
    payload.u16(frame);
    return action(ActionGotoFrame, payload.data());
}

SwfActions &SwfActions::append(const SwfActions &other)
{
    bytes += other.bytes;
    return *this;
}

SwfActions &SwfActions::action(int code, const QByteArray &payload)
{
    SwfBuffer buffer;
    buffer.u8(code);
    // Codes below 0x80 are a single byte with no length field, so a payload given with one is
    // dropped.
    if (code >= 0x80) {
        buffer.u16(payload.size());
        buffer.bytes(payload);
    }
    bytes += buffer.data();
    return *this;
}

SwfValue SwfActions::externalInterface()
{
    return SwfValue::variable(QStringLiteral("flash.external.ExternalInterface"));
}
