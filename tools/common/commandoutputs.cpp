/*
 * Holds the text output and the picture output of one program, and writes every message from it on
 * standard error. open() locates both files, checks that they do not clash and opens them.
 * checkNotInputs() can then refuse outputs that would overwrite an input. The write calls hand
 * each output's whole contents to OutputFile::commit, or for text with no file, to standard
 * output. Every failure is reported through printError, so each message starts with the program's
 * name.
 */
#include "commandoutputs.h"

#include "argumenttext.h"
#include "messagetext.h"
#include "outputfile.h"
#include "toolapplication.h"

#include <cerrno>

#include <sys/stat.h>

namespace Tool {

CommandOutputs::CommandOutputs(QString programName, QString textOption, QString pictureOption)
    : m_program(std::move(programName)),
      m_textOption(std::move(textOption)),
      m_pictureOption(std::move(pictureOption))
{
}

CommandOutputs::~CommandOutputs() = default;

bool CommandOutputs::open(const QString &textPath, const QString &picturePath)
{
    // The paths are kept for the messages of later commits. The files of an earlier open() are
    // released first, so a failed open leaves none behind.
    m_textPath = textPath;
    m_picturePath = picturePath;
    m_text.reset();
    m_picture.reset();
    if (!textPath.isEmpty()) {
        m_text = locate(m_textOption, textPath);
        if (!m_text)
            return false;
    }
    if (!picturePath.isEmpty()) {
        m_picture = locate(m_pictureOption, picturePath);
        if (!m_picture)
            return false;
        // Whatever the names, the picture must not go where the text goes.
        if (m_text ? m_picture->isSameFile(*m_text) : m_picture->isStandardOutput()) {
            printError(QStringLiteral("%1: %2 is where the CSV goes too")
                               .arg(m_pictureOption, MessageText::quoted(picturePath)));
            return false;
        }
    }
    // Nothing is opened until both files are located and the clash check has passed, so a bad
    // picture name is reported before the text's file is touched. The text's file is opened first,
    // and a failure there stops the picture's.
    return (!m_text || open(*m_text, m_textOption, textPath))
            && (!m_picture || open(*m_picture, m_pictureOption, picturePath));
}

bool CommandOutputs::writeText(const QByteArray &bytes, const QString &what)
{
    // Without a text file, the text goes to standard output.
    if (!m_text)
        return writeToStandardOutput(bytes, what);
    return commit(*m_text, m_textOption, m_textPath, bytes);
}

bool CommandOutputs::writePicture(const QByteArray &bytes)
{
    // No picture asked for counts as written.
    return !m_picture || commit(*m_picture, m_pictureOption, m_picturePath, bytes);
}

bool CommandOutputs::checkNotInputs(const QStringList &inputs, const QString &inputOption) const
{
    for (const QString &input : inputs) {
        struct stat status;
        // An input that cannot be stat'ed is not on disk, so it cannot be an output's file, and it
        // is skipped here.
        if (::stat(ArgumentText::encode(input).constData(), &status) != 0)
            continue;
        const std::pair<const OutputFile *, const QString *> outputs[] = {
            {m_text.get(), &m_textOption}, {m_picture.get(), &m_pictureOption}};
        for (const auto &[output, option] : outputs) {
            // The comparison is by the stat result, not by the name, so another path to the same
            // file is caught too.
            if (output && output->isFile(status)) {
                printError(QStringLiteral("%1: %2 is one of the files of %3; it would be lost")
                                   .arg(*option, MessageText::quoted(input), inputOption));
                // Only the first clash is reported.
                return false;
            }
        }
    }
    return true;
}

bool CommandOutputs::printVersion() const
{
    // The program's name, a space, the version and a newline.
    return writeToStandardOutput(m_program.toUtf8() + ' ' + BENCH_VERSION + '\n',
                                 QStringLiteral("the version"));
}

bool CommandOutputs::writeToStandardOutput(const QByteArray &bytes, const QString &what) const
{
    // A closed standard output is reported before anything is tried on it.
    if (ToolApplication::standardOutputClosed()) {
        printError(QStringLiteral("cannot write %1 to standard output: it is closed").arg(what));
        return false;
    }
    const std::size_t size = std::size_t(bytes.size());
    const bool written = std::fwrite(bytes.constData(), 1, size, stdout) == size;
    // The flush runs even after a short write, and both must succeed. errno is read at once,
    // before printError's own calls can change it.
    if (std::fflush(stdout) == 0 && written)
        return true;
    const int error = errno;
    printError(QStringLiteral("cannot write %1 to standard output: %2")
                       .arg(what, qt_error_string(error)));
    return false;
}

void CommandOutputs::printError(const QString &message) const
{
    // One whole line, so the message never shares a line with other output.
    print(stderr, m_program + QStringLiteral(": ") + message + QLatin1Char('\n'));
}

void CommandOutputs::print(std::FILE *stream, const QString &text)
{
    // The text is in the local 8-bit encoding, and it is flushed at once so it shows before any
    // later output.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Returns the file only when OutputFile::locate succeeds. Otherwise it prints the option, the
// quoted path and the file's reason, and returns null.
std::unique_ptr<OutputFile> CommandOutputs::locate(const QString &option,
                                                   const QString &path) const
{
    auto file = std::make_unique<OutputFile>(ArgumentText::encode(path));
    if (file->locate())
        return file;
    printError(QStringLiteral("%1: cannot write %2: %3")
                       .arg(option, MessageText::quoted(path), file->errorString()));
    return nullptr;
}

// The same message shape as locate(), for a file that was located but cannot be opened.
bool CommandOutputs::open(OutputFile &file, const QString &option, const QString &path) const
{
    if (file.open())
        return true;
    printError(QStringLiteral("%1: cannot write %2: %3")
                       .arg(option, MessageText::quoted(path), file.errorString()));
    return false;
}

// The contents go in one commit, so the file gets all of them or the failure is reported in the
// same shape.
bool CommandOutputs::commit(OutputFile &file, const QString &option, const QString &path,
                            const QByteArray &contents) const
{
    if (file.commit(contents))
        return true;
    printError(QStringLiteral("%1: cannot write %2: %3")
                       .arg(option, MessageText::quoted(path), file.errorString()));
    return false;
}

} // namespace Tool
