#ifndef MODELTESTSUPPORT_H
#define MODELTESTSUPPORT_H

#include "testsupport.h"

#include "models/treeitem.h"

#include <QRegularExpression>
#include <QStringList>
#include <QtTest>

// The subtree below item as text: "kind[cell|cell](child child)", children
// separated by blanks, so a whole tree fits in one comparison.
inline QString describeChildren(const TreeItem *item)
{
    QStringList nodes;
    for (const TreeItem *child : item->childItems) {
        QStringList cells;
        for (const QVariant &cell : child->itemData)
            cells << cell.toString();
        QString node = QString::number(child->kind) + QLatin1Char('[') + cells.join(QLatin1Char('|')) + QLatin1Char(']');
        if (!child->childItems.isEmpty())
            node += QLatin1Char('(') + describeChildren(child) + QLatin1Char(')');
        nodes << node;
    }
    return nodes.join(QLatin1Char(' '));
}

inline int countBelow(const TreeItem *item)
{
    int count = 0;
    for (const TreeItem *child : item->childItems)
        count += 1 + countBelow(child);
    return count;
}

// The DOM writes attributes in hash order, which carries no meaning: sort them
// in every start tag before comparing texts.
inline QString sortedAttributes(const QString &xml)
{
    static const QRegularExpression tag(QStringLiteral("<([A-Za-z]+)((?:\\s+[A-Za-z]+=\"[^\"]*\")*)(\\s*/?)>"));
    static const QRegularExpression attribute(QStringLiteral("\\s+[A-Za-z]+=\"[^\"]*\""));
    QString result;
    qsizetype last = 0;
    for (auto it = tag.globalMatch(xml); it.hasNext();) {
        const auto match = it.next();
        QStringList attributes;
        for (auto a = attribute.globalMatch(match.captured(2)); a.hasNext();)
            attributes << a.next().captured(0).trimmed();
        attributes.sort();
        result += xml.mid(last, match.capturedStart() - last);
        result += QLatin1Char('<') + match.captured(1);
        for (const QString &a : std::as_const(attributes))
            result += QLatin1Char(' ') + a;
        result += match.captured(3).trimmed() + QLatin1Char('>');
        last = match.capturedEnd();
    }
    return result + xml.mid(last);
}

#endif // MODELTESTSUPPORT_H
