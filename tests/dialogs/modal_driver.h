#pragma once

#include <QWidget>

#include <functional>

// Runs answer inside the modal loop of the next modal window, as soon as that
// window is up; answer receives the window. A window that answer leaves open
// is reported as a failure and closed, so a broken test cannot hang.
void WhenModalShown(std::function<void(QWidget &window)> answer);

// Waits (running events) until window is exposed and painted once.
void WaitUntilShown(QWidget &window);
