/*
 * Judges an expression from the pieces reported to it in reading order. The newest piece waits in
 * m_pending, because a quantifier may still change it; the next report settles it into the
 * innermost entry of m_open. Closing a group makes that group the pending piece of its parent.
 * What puts the expression outside gathers in m_outside, and finish() adds the outermost level.
 */
#include "core/text/expressionshape.h"

void ExpressionShape::settle()
{
    if (m_pending.valid && m_pending.takesCharacter)
        m_open.last().alternativeTakes = true;
    m_pending = Item();
}

void ExpressionShape::character()
{
    settle();
    m_pending.valid = true;
    m_pending.takesCharacter = true;
    m_pending.single = true;
}

void ExpressionShape::reference()
{
    settle();
    m_pending.valid = true;
    m_references = true;
}

void ExpressionShape::emptyItem()
{
    settle();
    m_pending.valid = true;
}

void ExpressionShape::assertion()
{
    settle();
}

void ExpressionShape::quantifier(bool mayTakeNone, bool possessive)
{
    if (!m_pending.valid)
        return;
    if (possessive && !m_pending.single)
        m_outside = true;
    if (mayTakeNone)
        m_pending.takesCharacter = false;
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
    group.everyAlternativeTakes = group.everyAlternativeTakes && group.alternativeTakes;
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
        // The bottom entry has to stay, since settle() writes to m_open.last().
        settle();
        return;
    }
    endAlternative();
    const Open group = m_open.takeLast();
    // In "(a|b*)" the "*" clears takesCharacter for b, so the second alternative may take nothing
    // and the group is outside; "(b*)" has no alternatives and stays inside.
    if (group.alternatives && !group.everyAlternativeTakes)
        m_outside = true;
    m_pending.valid = true;
    m_pending.takesCharacter = group.kind != Group::Lookaround && group.everyAlternativeTakes;
    m_pending.single = false;
}

void ExpressionShape::outsideCore()
{
    settle();
    m_outside = true;
}

bool ExpressionShape::finish(bool partially)
{
    // Groups left open are the engine's error to report.
    while (m_open.size() > 1)
        close();
    endAlternative();
    const Open& whole = m_open.first();
    return m_outside || (whole.alternatives && !whole.everyAlternativeTakes) || (partially && m_references);
}
