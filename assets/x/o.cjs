/* Mapvale skin: a Qt style sheet.
   Blue, glossy push buttons with white captions that sit well on the blue panel, and
   message boxes in a pale blue. Fonts are left to the windows, which choose their own. */

QPushButton {
    color: #ffffff;
    border: 1px solid #0b2550;
    border-radius: 5px;
    padding: 2px 12px;
    min-height: 20px;
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,
        stop: 0 #6b9be0, stop: 0.48 #3a70c4, stop: 0.52 #2a5eae, stop: 1 #1d4788);
}

QPushButton:hover {
    border-color: #dbe8ff;
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,
        stop: 0 #82adec, stop: 0.48 #4d82d3, stop: 0.52 #3a6fbf, stop: 1 #275597);
}

QPushButton:pressed {
    padding-top: 3px;
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,
        stop: 0 #1d4788, stop: 1 #3a70c4);
}

QPushButton:focus {
    border-color: #ffffff;
}

QPushButton:disabled {
    color: #b8c7dd;
    background-color: #5a7094;
}

QMessageBox {
    background-color: #eef4fc;
}

QMessageBox QLabel {
    color: #0b2550;
}
