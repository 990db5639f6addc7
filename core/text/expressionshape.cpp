#include "core/text/expressionshape.h"

void ExpressionShape::settle()
{
    if (m_pending.valid && m_pending.takesCharacters)
        m_open.last().alternativeTakes = true;
    m_pending = Item();
}

void ExpressionShape::item(bool takesCharacters)
{
    settle();
    m_pending.valid = true;
    m_pending.takesCharacters = takesCharacters;
}

void ExpressionShape::assertion()
{
    settle();
}

bool ExpressionShape::insideAtomic() const
{
    for (const Open& group : m_open) {
        if (group.kind == Group::Atomic)
            return true;
    }
    return false;
}

void ExpressionShape::quantifier(bool takesNone, bool lazy, bool possessive)
{
    if (!m_pending.valid)
        return;
    if (lazy) {
        m_open.last().holdsLazy = true;
        m_faulty = m_faulty || insideAtomic();
    }
    if (possessive && m_pending.group)
        m_faulty = m_faulty || m_pending.holdsCapture || m_pending.holdsLazy;
    if (takesNone)
        m_pending.takesCharacters = false;
    settle();
}

void ExpressionShape::open(Group kind)
{
    settle();
    Open group;
    group.kind = kind;
    m_open.append(group);
}

void ExpressionShape::endAlternative()
{
    settle();
    Open& group = m_open.last();
    group.emptyAlternative = group.emptyAlternative || !group.alternativeTakes;
    group.anyTakes = group.anyTakes || group.alternativeTakes;
    group.alternativeTakes = false;
}

void ExpressionShape::alternative()
{
    endAlternative();
    m_open.last().alternatives = true;
}

void ExpressionShape::close()
{
    // A ")" that closes no group is the engine's error to report.
    if (m_open.size() < 2) {
        settle();
        return;
    }
    endAlternative();
    const Open group = m_open.takeLast();
    m_faulty = m_faulty || (group.alternatives && group.emptyAlternative);
    Open& outer = m_open.last();
    outer.holdsCapture = outer.holdsCapture || group.holdsCapture || group.kind == Group::Capturing;
    outer.holdsLazy = outer.holdsLazy || group.holdsLazy;
    m_pending.valid = true;
    m_pending.group = true;
    m_pending.takesCharacters = group.kind != Group::Assertion && group.anyTakes;
    m_pending.holdsCapture = group.holdsCapture || group.kind == Group::Capturing;
    m_pending.holdsLazy = group.holdsLazy;
}

void ExpressionShape::verbOrCall()
{
    settle();
    m_faulty = true;
}

bool ExpressionShape::finish()
{
    // Groups left open are the engine's error to report.
    while (m_open.size() > 1)
        close();
    endAlternative();
    const Open& whole = m_open.first();
    return m_faulty || (whole.alternatives && whole.emptyAlternative);
}
