// Anchors layers that have no source yet.
