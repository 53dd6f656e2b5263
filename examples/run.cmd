@echo off
rem Runs the checker on the examples and compares what it writes with what each example expects
rem (README.md beside this file): the console line and exit status of a run without a result file,
rem then the result file of a run with one, whose console holds one line end and whose status is
rem 0, or 4 for the failure verdict. Exits with 1 when anything differs.
rem
rem   examples\run.cmd [CHECKER [EXAMPLE...]]
rem
rem CHECKER defaults to realcheck.exe in the folder above this one, as the package holds it. A file
rem compares equal when its size is the expected one and its lines are the expected lines; the
rem console writes CR LF where the expected file has LF.
setlocal EnableExtensions EnableDelayedExpansion
rem Every byte reads as one character in a single-byte code page, UTF-8 and code page 866 alike.
rem The console's own code page, the number after the colon of chcp's line in any language, is
rem restored on the way out.
set "codepage="
for /f "tokens=2 delims=:" %%c in ('chcp') do set "codepage=%%c"
if defined codepage set "codepage=!codepage: =!"
if defined codepage set "codepage=!codepage:.=!"
chcp 437 >nul
set "here=%~dp0"
set "checker=%~f1"
if "%~1"=="" set "checker=%here%..\realcheck.exe"
set "work=%TEMP%\realcheck-examples-%RANDOM%%RANDOM%"
mkdir "%work%"
if not exist "%work%\" (
  call :restore
  exit /b 1
)
set failed=0
shift
if "%~1"=="" goto all
:each
if "%~1"=="" goto done
call :example "%~1"
shift
goto each
:all
pushd "%here%"
for /d %%d in (*) do if exist "%%d\status.txt" call :example "%%d"
popd
:done
rmdir /s /q "%work%"
call :restore
exit /b %failed%

:restore
if defined codepage chcp %codepage% >nul
exit /b 0

:example
set "dir=%here%%~1"
set ok=1
echo == %~1
pushd "%dir%"
"%checker%" input.txt output.txt answer.txt >"%work%\stdout" 2>"%work%\console"
set status=!errorlevel!
if exist "%work%\result" del "%work%\result"
"%checker%" input.txt output.txt answer.txt "%work%\result" >"%work%\stdout2" 2>"%work%\console2"
set status2=!errorlevel!
popd
type "%work%\console"
set /p expected=<"%dir%\status.txt"
if not "!status!"=="!expected!" (
  echo    exit status !status!, expected !expected!
  set ok=0
)
set expected2=0
if "!expected!"=="4" set expected2=4
if not "!status2!"=="!expected2!" (
  echo    exit status with a result file !status2!, expected !expected2!
  set ok=0
)
if not exist "%work%\result" type nul >"%work%\result"
echo.>"%work%\line"
call :same "console line" "%dir%\console.txt" "%work%\console" crlf
call :same "standard output" "%work%\empty" "%work%\stdout"
call :same "console with a result file" "%work%\line" "%work%\console2"
call :same "standard output with a result file" "%work%\empty" "%work%\stdout2"
call :same "result file" "%dir%\result.txt" "%work%\result"
if !ok!==1 (
  echo    as expected: status !expected!, and the result file
) else (
  set failed=1
)
exit /b 0

rem what, expected file, actual file [crlf]: the same size (one more byte a line with crlf) and
rem the same lines.
:same
if not exist "%~2" type nul >"%~2"
set /a size=%~z2
set n=0
for /f "usebackq delims=" %%l in ("%~2") do (
  set /a n+=1
  set "e!n!=%%l"
)
if "%~4"=="crlf" set /a size+=n
set m=0
set differs=0
for /f "usebackq delims=" %%l in ("%~3") do (
  set /a m+=1
  set "line=%%l"
  call :same_line
)
if not "%~z3"=="!size!" set differs=1
if not "!n!"=="!m!" set differs=1
if !differs!==1 (
  echo    %~1 differs: !m! lines, %~z3 bytes; expected !n! lines, !size! bytes
  set ok=0
)
exit /b 0

:same_line
if %m% gtr %n% exit /b 0
set "want=!e%m%!"
rem Quotes in a line would end the compared strings: both sides get backquotes in their place.
set "want=%want:"=`%"
set "got=%line:"=`%"
if not "%want%"=="%got%" set differs=1
exit /b 0
