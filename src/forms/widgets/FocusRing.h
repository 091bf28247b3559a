#pragma once

class QAbstractScrollArea;

/// A dotted frame inside a read-only text box while it has the keyboard focus. Such a box shows no cursor, so
/// without the frame nothing tells that Tab has reached it (and that Delete or the arrow keys now act on it).
namespace FocusRing {

/// Gives the box its frame; the frame belongs to the box and goes with it.
void Attach(QAbstractScrollArea* box);

} // namespace FocusRing
